// The object model the window is written in: objects, components owned by their owner, and event
// bindings that pair a handler with the object it is called on.
#pragma once

#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

namespace cube {

// A handler bound to an object: empty, or Method called on Object. Bindings compare equal when
// they name the same method of the same object.
template <class... Args>
class TEventBinding {
 public:
  using Method = void (TObject::*)(TObject* Sender, Args... args);

  TEventBinding() = default;
  template <class T>
  TEventBinding(T* object, void (T::*method)(TObject*, Args...))
      : FObject(object), FMethod(static_cast<Method>(method)) {}

  explicit operator bool() const { return FMethod != nullptr; }
  void operator()(TObject* Sender, Args... args) const {
    if (FMethod)
      (FObject->*FMethod)(Sender, args...);
  }
  friend bool operator==(const TEventBinding&, const TEventBinding&) = default;

 private:
  TObject* FObject = nullptr;
  Method FMethod = nullptr;
};

}  // namespace cube

using TNotifyEvent = cube::TEventBinding<>;
using TCloseQueryEvent = cube::TEventBinding<bool&>;

// Something a form owns and releases with itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner)
      FOwner->FComponents.push_back(this);
  }
  // Owned components go first, the most recently created first. A component released on its
  // own leaves its owner's list. Either way the owner is told.
  ~TComponent() override {
    DestroyComponents();
    if (FOwner) {
      std::erase(FOwner->FComponents, this);
      FOwner->ComponentReleased(this);
    }
  }

  void DestroyComponents() {
    while (!FComponents.empty()) {
      TComponent* last = FComponents.back();
      FComponents.pop_back();
      last->FOwner = nullptr;
      ComponentReleased(last);
      delete last;
    }
  }
  TComponent* Owner() const { return FOwner; }
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

 protected:
  // Called as a component this one owns is released: only its address may be used.
  virtual void ComponentReleased(TComponent* /*Component*/) {}

  // Forgets the owned components without releasing them, for an owner that outlives the means
  // to release them.
  void AbandonComponents() { FComponents.clear(); }

 private:
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
};
