#pragma once
// Components register their kind and fields once; templates (JSON object
// trees) then load without hand-written parsing per type.
//
//   registry.Register<Car>("Car")
//       .Field("speed", &Car::speed)
//       .Field("wheel", &Car::wheel);   // Ref<SceneObject>: a path in the template
//
// Field kinds: bool, int, float, double, std::string, enums (as numbers),
// glm vec2/vec3/vec4, glm::quat (Euler degrees [x, y, z] applied z, x, y, or
// [x, y, z, w]), std::vector of any field kind, Ref<SceneObject> and
// Ref<SomeComponent> (a "/" path from the template's root; "" is the root),
// and plain structs that declare `static void Describe(host::FieldList<S>&)`.
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace host {

/// State shared while one template tree is instantiated.
struct LoadContext {
  std::string file;                       ///< resource path, for error messages
  SceneObject* root = nullptr;            ///< the instance's root, where ref paths start
  std::vector<std::function<void()>> resolveRefs;  ///< run once the whole tree exists
  bool rootActive = true;                 ///< the root's own "active", applied last
};

/// Reads one JSON value into a field; false with an error text when it does not fit.
template <typename M, typename Enable = void>
struct FieldTraits;

template <typename S>
class FieldList;

namespace detail {
template <typename S>
concept Describable = requires(FieldList<S>& list) { S::Describe(list); };
}

/// The fields of a component or of a plain struct.
template <typename S>
class FieldList {
 public:
  using Reader = std::function<bool(S&, const Json&, LoadContext&, std::string& error)>;
  struct Entry {
    std::string name;
    Reader read;
  };

  template <typename M>
  FieldList& Field(std::string name, M S::*member) {
    entries_.push_back({std::move(name), [member](S& s, const Json& j, LoadContext& ctx, std::string& err) {
                          return FieldTraits<M>::Read(j, s.*member, ctx, err);
                        }});
    return *this;
  }

  /// Sets every field present in `object`; each failure is logged with the
  /// file and the JSON path, and that field keeps its value.
  void Apply(S& target, const Json& object, LoadContext& ctx, const std::string& jsonPath) const;

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

void LogFieldError(const LoadContext& ctx, const std::string& jsonPath, const std::string& error);

template <typename S>
void FieldList<S>::Apply(S& target, const Json& object, LoadContext& ctx, const std::string& jsonPath) const {
  for (const Entry& e : entries_) {
    auto it = object.find(e.name);
    if (it == object.end()) continue;
    std::string error;
    if (!e.read(target, *it, ctx, error)) LogFieldError(ctx, jsonPath + "/" + e.name, error);
  }
}

/// Registry of component kinds by name.
class ComponentRegistry {
 public:
  struct Kind {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const Json&, LoadContext&, const std::string&)> apply;
  };

  template <typename T>
  FieldList<T>& Register(const std::string& name) {
    auto fields = std::make_shared<FieldList<T>>();
    Kind kind;
    kind.name = name;
    kind.create = [] { return std::make_unique<T>(); };
    kind.apply = [fields](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
      fields->Apply(static_cast<T&>(c), j, ctx, path);
    };
    kinds_[name] = std::move(kind);
    fieldLists_[name] = fields;
    return *fields;
  }

  const Kind* Find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
  }
  bool Has(const std::string& name) const { return kinds_.count(name) > 0; }

  /// Creates a component of that kind by name (fields at their defaults), or nullptr.
  std::unique_ptr<Component> Create(const std::string& name) const;

 private:
  std::map<std::string, Kind> kinds_;
  std::map<std::string, std::shared_ptr<void>> fieldLists_;
};

// ---------------------------------------------------------------- field kinds

template <>
struct FieldTraits<bool> {
  static bool Read(const Json& j, bool& out, LoadContext&, std::string& err) {
    if (!j.is_boolean()) return err = "expected true or false", false;
    out = j.get<bool>();
    return true;
  }
};

template <typename M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
  static bool Read(const Json& j, M& out, LoadContext&, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    // The number must fit the field: a template's 1e300 is not a float's
    // infinity, nor an integer's wrapped value.
    const double number = j.get<double>();
    if constexpr (std::is_integral_v<M>) {
      // Unsigned fields also take the negative number of the same bits
      // (masks are written -1).
      using Low = std::conditional_t<std::is_unsigned_v<M>, std::make_signed_t<M>, M>;
      const bool fits =
          j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<M>::max())
          : j.is_number_integer()
              ? j.get<std::int64_t>() >= std::int64_t(std::numeric_limits<Low>::lowest()) &&
                    (j.get<std::int64_t>() < 0 ||
                     std::uint64_t(j.get<std::int64_t>()) <= std::uint64_t(std::numeric_limits<M>::max()))
              : number >= double(std::numeric_limits<M>::lowest()) && number <= double(std::numeric_limits<M>::max());
      if (!fits) return err = "the number does not fit the field", false;
    } else {
      if (!std::isfinite(number) || std::abs(number) > double(std::numeric_limits<M>::max())) {
        return err = "the number does not fit the field", false;
      }
    }
    out = j.get<M>();
    return true;
  }
};

template <typename M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
  static bool Read(const Json& j, M& out, LoadContext&, std::string& err) {
    if (!j.is_number_integer()) return err = "expected a whole number", false;
    out = static_cast<M>(j.get<std::underlying_type_t<M>>());
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static bool Read(const Json& j, std::string& out, LoadContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a string", false;
    out = j.get<std::string>();
    return true;
  }
};

bool ReadFloats(const Json& j, float* out, int count, std::string& err);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  static bool Read(const Json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&, std::string& err) {
    float v[N];
    if (!ReadFloats(j, v, N, err)) return false;
    for (int i = 0; i < N; ++i) out[i] = v[i];
    return true;
  }
};

/// Euler degrees applied in the order z, x, y (the game's convention).
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
/// The inverse of QuatFromEulerDegrees, each angle in [0, 360).
glm::vec3 EulerDegreesFromQuat(const glm::quat& q);

template <>
struct FieldTraits<glm::quat> {
  static bool Read(const Json& j, glm::quat& out, LoadContext&, std::string& err);
};

template <typename M>
struct FieldTraits<std::vector<M>> {
  static bool Read(const Json& j, std::vector<M>& out, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected a list", false;
    // Read into the field's own elements: reference fields inside them record
    // the address they resolve into once the whole tree exists.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<M>::Read(j[i], out[i], ctx, err)) return err = "item " + std::to_string(i) + ": " + err, false;
    }
    return true;
  }
};

SceneObject* ResolveTemplatePath(const LoadContext& ctx, const std::string& path);

template <>
struct FieldTraits<Ref<SceneObject>> {
  static bool Read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return err = "expected a path", false;
    std::string path = j.get<std::string>();
    Ref<SceneObject>* slot = &out;
    LoadContext* c = &ctx;
    ctx.resolveRefs.push_back([slot, path, c] { *slot = ResolveTemplatePath(*c, path); });
    return true;
  }
};

template <typename T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return err = "expected a path", false;
    std::string path = j.get<std::string>();
    Ref<T>* slot = &out;
    LoadContext* c = &ctx;
    ctx.resolveRefs.push_back([slot, path, c] {
      SceneObject* o = ResolveTemplatePath(*c, path);
      *slot = o ? o->GetComponent<T>() : nullptr;
    });
    return true;
  }
};

template <typename S>
struct FieldTraits<S, std::enable_if_t<detail::Describable<S>>> {
  static bool Read(const Json& j, S& out, LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    static const FieldList<S> fields = [] {
      FieldList<S> list;
      S::Describe(list);
      return list;
    }();
    fields.Apply(out, j, ctx, "");
    return true;
  }
};

}  // namespace host
