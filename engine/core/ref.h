#pragma once
// Checked weak references. Scene objects and components hand out a life token;
// a Ref keeps the raw pointer plus a weak view of that token, so a reference
// to a destroyed object reads as null instead of dangling. Keep Refs (never raw
// pointers) in anything that lives across frames or a co_await.
#include <memory>
#include <type_traits>

namespace host {

/// Base of everything a Ref can point to: owns the life token.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  /// Shared while the object lives; expires when it is deleted.
  std::weak_ptr<const void> LifeToken() const { return token_; }

 private:
  std::shared_ptr<const void> token_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Lifetime*>(object)->LifeToken();
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  /// The object, or nullptr when it was never set or has been deleted.
  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace host
