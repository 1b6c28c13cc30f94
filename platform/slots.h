#pragma once
// One value of each type, made on first use and kept as long as its owner: run-long state that belongs
// to an engine or a content folder rather than to the program.
#include <map>
#include <memory>
#include <typeindex>

namespace plat {

class TypedSlots {
 public:
  template <class S>
  S& get() {
    auto& slot = slots_[std::type_index(typeid(S))];
    if (!slot) slot = std::shared_ptr<void>(new S(), [](void* p) { delete static_cast<S*>(p); });
    return *static_cast<S*>(slot.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace plat
