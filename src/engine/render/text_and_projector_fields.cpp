/*
 * Passes the settings of text meshes and projectors one at a time to a field visitor, each under a
 * string name.
 */
#include "platform/node.h"
#include "platform/projector.h"
#include "platform/text_mesh.h"

namespace airtime {

// The strings are written out apart from the members, so renaming a member leaves the name the
// visitor receives unchanged.
void TextMesh::visitFields(FieldVisitor& f) {
  field(f, "text", text);
  field(f, "characterSize", characterSize);
  field(f, "fontSize", fontSize);
  field(f, "lineSpacing", lineSpacing);
  enumField(f, "anchor", anchor, kTextAnchorNames);
  enumField(f, "alignment", alignment, kTextAlignmentNames);
  field(f, "color", color);
}

void Projector::visitFields(FieldVisitor& f) {
  field(f, "nearClipPlane", nearClipPlane);
  field(f, "farClipPlane", farClipPlane);
  field(f, "fieldOfView", fieldOfView);
  field(f, "aspectRatio", aspectRatio);
  field(f, "orthographic", orthographic);
  field(f, "orthographicSize", orthographicSize);
  field(f, "material", material);
}

}  // namespace airtime
