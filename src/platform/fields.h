// Public tunable fields of components, bound by name. A component lists its fields once in visitFields();
// scene files, template copies and run reports all go through that list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/color.h"
#include "platform/object.h"
#include "platform/vector.h"

namespace airtime {

class Node;
class FieldVisitor;

// No number a scene file or `--set` gives a field may lie beyond this: it keeps every value and the products
// the game forms from them finite as floats.
inline constexpr double kMaxFieldMagnitude = 1e9;

// The values a number field accepts from outside (scene files, templates, --set); what code sets is not checked.
struct NumberRange {
  double min = -kMaxFieldMagnitude;
  double max = kMaxFieldMagnitude;
  bool minExcluded = false;  // sizes and masses: above 0, not 0 itself

  bool holds(double value) const { return (minExcluded ? value > min : value >= min) && value <= max; }
};
inline constexpr NumberRange kAboveZero{0.0, kMaxFieldMagnitude, true};

// A field whose value is one of a few named choices, stored as its number.
class EnumField {
 public:
  virtual ~EnumField() = default;
  virtual int get() const = 0;
  virtual void set(int value) = 0;
  // Names of the values 0, 1, 2, ...
  virtual std::span<const std::string_view> names() const = 0;
};

// A field that refers to a node, a component or an asset.
class ReferenceField {
 public:
  virtual ~ReferenceField() = default;
  virtual Object* get() const = 0;
  // Points the field at target; false (and unchanged) when target is not of the field's type.
  virtual bool set(Object* target) = 0;
  // The object of the field's type on node: the node itself for node fields, its component for component
  // fields, null for asset fields or when the node has none.
  virtual Object* resolveOn(Node& node) const = 0;
  // The referenced type, for loading assets and for error messages.
  virtual std::type_index targetType() const = 0;
};

class ArrayField {
 public:
  virtual ~ArrayField() = default;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t size) = 0;
  virtual void visitElement(FieldVisitor& visitor, std::size_t index) = 0;
};

// A field made of named fields of its own, written as a JSON object: a record of one kind (a state of a state
// machine), or one of several classes told apart by the object's "type" (a state's steps).
class RecordField {
 public:
  virtual ~RecordField() = default;
  // Records of several classes: the class of the record held now, by its registered name (empty when none is
  // held). Records of one kind: always empty.
  virtual std::string typeName() const = 0;
  virtual bool isTyped() const = 0;
  // Typed records: replaces the record with a new one of the named class; false for a name nobody registered.
  virtual bool create(std::string_view typeName) = 0;
  // The fields of the record held now (none while a typed record holds nothing).
  virtual void visitFields(FieldVisitor& visitor) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void visit(std::string_view name, bool& value) = 0;
  virtual void visit(std::string_view name, int& value) = 0;
  virtual void visit(std::string_view name, float& value) = 0;
  virtual void visit(std::string_view name, std::string& value) = 0;
  virtual void visit(std::string_view name, Vector2& value) = 0;
  virtual void visit(std::string_view name, Vector3& value) = 0;
  virtual void visit(std::string_view name, Color& value) = 0;
  virtual void visit(std::string_view name, EnumField& value) = 0;
  virtual void visit(std::string_view name, ReferenceField& value) = 0;
  virtual void visit(std::string_view name, ArrayField& value) = 0;
  virtual void visit(std::string_view name, RecordField& value) = 0;
  // Fields with a range of their own. Visitors that read from outside check it; the rest see a plain field.
  virtual void visitInRange(std::string_view name, int& value, NumberRange) { visit(name, value); }
  virtual void visitInRange(std::string_view name, float& value, NumberRange) { visit(name, value); }
  // Each of x, y and z in the range.
  virtual void visitInRange(std::string_view name, Vector3& value, NumberRange) { visit(name, value); }
};

// --- Binding helpers used inside visitFields() ---

template <class T>
class RefField final : public ReferenceField {
 public:
  explicit RefField(Ref<T>& ref) : ref_(ref) {}
  Object* get() const override { return ref_.get(); }
  bool set(Object* target) override {
    if (target == nullptr) {
      ref_ = nullptr;
      return true;
    }
    T* typed = dynamic_cast<T*>(target);
    if (typed == nullptr) return false;
    ref_ = typed;
    return true;
  }
  Object* resolveOn(Node& node) const override;
  std::type_index targetType() const override { return typeid(T); }

 private:
  Ref<T>& ref_;
};

template <class E>
class EnumBinding final : public EnumField {
 public:
  EnumBinding(E& value, std::span<const std::string_view> names) : value_(value), names_(names) {}
  int get() const override { return static_cast<int>(value_); }
  void set(int value) override { value_ = static_cast<E>(value); }
  std::span<const std::string_view> names() const override { return names_; }

 private:
  E& value_;
  std::span<const std::string_view> names_;
};

template <class T>
class VectorField;

// A plain struct whose fields are listed by its own visitFields(), used as a record field.
template <class T>
concept FieldRecord = requires(T& record, FieldVisitor& visitor) { record.visitFields(visitor); };

template <FieldRecord T>
class RecordBinding final : public RecordField {
 public:
  explicit RecordBinding(T& record) : record_(record) {}
  std::string typeName() const override { return {}; }
  bool isTyped() const override { return false; }
  bool create(std::string_view) override { return false; }
  void visitFields(FieldVisitor& visitor) override { record_.visitFields(visitor); }

 private:
  T& record_;
};

template <class T>
void field(FieldVisitor& visitor, std::string_view name, T& value) {
  visitor.visit(name, value);
}
template <class T>
void field(FieldVisitor& visitor, std::string_view name, Ref<T>& value) {
  RefField<T> binding(value);
  visitor.visit(name, binding);
}
template <FieldRecord T>
void field(FieldVisitor& visitor, std::string_view name, T& value) {
  RecordBinding<T> binding(value);
  visitor.visit(name, binding);
}
template <class T>
void field(FieldVisitor& visitor, std::string_view name, std::vector<T>& value) {
  VectorField<T> binding(value);
  visitor.visit(name, binding);
}
// A number field (int, float or Vector3) that accepts only values in `range` from outside.
template <class T>
void field(FieldVisitor& visitor, std::string_view name, T& value, NumberRange range) {
  visitor.visitInRange(name, value, range);
}
// An enum field; names[i] is the name of value i.
template <class E>
void enumField(FieldVisitor& visitor, std::string_view name, E& value, std::span<const std::string_view> names) {
  EnumBinding<E> binding(value, names);
  visitor.visit(name, binding);
}

template <class T>
class VectorField final : public ArrayField {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references; use std::vector<int>");

 public:
  explicit VectorField(std::vector<T>& values) : values_(values) {}
  std::size_t size() const override { return values_.size(); }
  void resize(std::size_t size) override { values_.resize(size); }
  void visitElement(FieldVisitor& visitor, std::size_t index) override { field(visitor, "", values_[index]); }

 private:
  std::vector<T>& values_;
};

}  // namespace airtime
