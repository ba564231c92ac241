// Loaders for the drawing assets under the asset folder:
//
//   textures/NAME.png            a PNG picture (any channel count; kept as RGBA)
//   materials/NAME.material.json {"blendMode": "Opaque" | "Cutout" | "Transparent" | "Additive",
//                                 "shader": "Standard" | "Water",
//                                 "texture": "@textures/NAME.png", "tiling": [u, v], "offset": [u, v],
//                                 "colors": {"_Color": [r, g, b, a]}, "floats": {"_Cutoff": 0.5}}
//                                (every key optional; tiling scales the texture's uv, offset shifts them)
//   meshes/NAME.mesh.json        {"vertices": [[x, y, z], ...], "triangles": [i, ...],
//                                 "uv": [[u, v], ...], "colors": [[r, g, b, a], ...]}
//                                (normals and bounds are computed from the triangles)
//
// A bad file is reported as "file: /json/path: fault", like scene files.
#pragma once

namespace airtime {

class AssetStore;

void addRenderAssetLoaders(AssetStore& assets);

}  // namespace airtime
