#pragma once
// Base of everything that lives in a scene and can be destroyed: objects and
// components. Each carries a life token so that weak handles can tell when it
// is gone.
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once destruction has been carried out. Destroy() only requests it:
  // the object lives on, and updates, until the end of the frame.
  bool IsAlive() const { return life_ != nullptr; }
  std::weak_ptr<char> LifeToken() const { return life_; }

 protected:
  // Weak handles read empty from here on.
  void ExpireLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

// A reference to an object or component that may be destroyed: it reads as
// empty once its target is gone.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : ptr_(target), life_(target ? target->LifeToken() : std::weak_ptr<char>()) {}

  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Weak(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
