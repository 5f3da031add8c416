#pragma once
// A small dependency container: installers bind shared objects by type, as
// instances made now (eager) or on first request (lazy); components receive
// them in their InjectDependencies hook before they wake.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Container {
 public:
  template <class T>
  void BindInstance(T* instance) {
    bindings_[typeid(T)] = Binding{instance, {}};
  }
  // `create` runs on the first Resolve<T>.
  template <class T>
  void BindLazy(std::function<T*()> create) {
    bindings_[typeid(T)] = Binding{nullptr, [create] { return static_cast<void*>(create()); }};
  }
  template <class T>
  bool Has() const {
    return bindings_.count(typeid(T)) > 0;
  }
  // Throws std::runtime_error when nothing is bound to T.
  template <class T>
  T* Resolve() {
    auto it = bindings_.find(typeid(T));
    if (it == bindings_.end())
      throw std::runtime_error(std::string("No binding in the container for ") + typeid(T).name());
    if (!it->second.instance && it->second.create) it->second.instance = it->second.create();
    return static_cast<T*>(it->second.instance);
  }

 private:
  struct Binding {
    void* instance;
    std::function<void*()> create;
  };
  std::unordered_map<std::type_index, Binding> bindings_;
};

class Installer {
 public:
  virtual ~Installer() = default;
  virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
