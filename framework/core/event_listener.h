#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <concepts>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace qd::framework {

namespace detail {

class ListenerTarget {
public:
    virtual ~ListenerTarget() = default;
    virtual void invoke(const QVariant& argument) const = 0;
    // Identity by default; function and method targets compare by what they call.
    virtual bool sameAs(const ListenerTarget& other) const { return this == &other; }
};

template <class F>
void callWithOptionalArgument(F& callable, const QVariant& argument) {
    if constexpr (std::is_invocable_v<F&, const QVariant&>) {
        callable(argument);
    } else {
        callable();
    }
}

template <class F>
class CallableTarget final : public ListenerTarget {
public:
    explicit CallableTarget(F callable) : callable_(std::move(callable)) {}
    void invoke(const QVariant& argument) const override { callWithOptionalArgument(callable_, argument); }

private:
    mutable F callable_;
};

template <class Fn>
class FunctionTarget final : public ListenerTarget {
public:
    explicit FunctionTarget(Fn function) : function_(function) {}
    void invoke(const QVariant& argument) const override { callWithOptionalArgument(*function_, argument); }
    bool sameAs(const ListenerTarget& other) const override {
        const auto* o = dynamic_cast<const FunctionTarget*>(&other);
        return o != nullptr && o->function_ == function_;
    }

private:
    Fn function_;
};

template <class T, class Method>
class MethodTarget final : public ListenerTarget {
public:
    MethodTarget(T* object, Method method) : object_(object), method_(method) {}
    void invoke(const QVariant& argument) const override {
        if constexpr (std::is_invocable_v<Method, T*, const QVariant&>) {
            (object_->*method_)(argument);
        } else {
            (object_->*method_)();
        }
    }
    bool sameAs(const ListenerTarget& other) const override {
        const auto* o = dynamic_cast<const MethodTarget*>(&other);
        return o != nullptr && o->object_ == object_ && o->method_ == method_;
    }

private:
    T* object_;
    Method method_;
};

// A QObject's method is skipped once the object is gone, so a view that forgot to unsubscribe
// cannot be called after its destruction.
template <class T, class Method>
class GuardedMethodTarget final : public ListenerTarget {
public:
    GuardedMethodTarget(T* object, Method method) : key_(object), object_(object), method_(method) {}
    void invoke(const QVariant& argument) const override {
        T* object = object_.data();
        if (object == nullptr) {
            return;
        }
        if constexpr (std::is_invocable_v<Method, T*, const QVariant&>) {
            (object->*method_)(argument);
        } else {
            (object->*method_)();
        }
    }
    bool sameAs(const ListenerTarget& other) const override {
        const auto* o = dynamic_cast<const GuardedMethodTarget*>(&other);
        return o != nullptr && o->key_ == key_ && o->method_ == method_;
    }

private:
    const void* key_;
    QPointer<T> object_;
    Method method_;
};

template <class F>
concept ListenerCallable = std::is_invocable_v < std::decay_t<F>
&, const QVariant& > || std::is_invocable_v<std::decay_t<F>&>;

}  // namespace detail

class EventListener;

template <class F>
concept ListenerLambda =
    detail::ListenerCallable<F> && !std::is_pointer_v<std::decay_t<F>> &&
    !std::is_function_v<std::remove_reference_t<F>> && !std::same_as<std::remove_cvref_t<F>, EventListener>;

// A callback of the event bus, taking the event's argument (an invalid QVariant when the event
// has none) or nothing. Listeners compare by identity: copies of one listener are equal, two
// listeners made from the same function are equal, and so are two made from the same object and
// method, so that a view can unsubscribe exactly the method it subscribed:
//
//   bus.on(QStringLiteral("toast"), EventListener(this, &Shell::showToast));
//   bus.off(QStringLiteral("toast"), EventListener(this, &Shell::showToast));
//
// A listener made from a lambda equals only its own copies; keep it to unsubscribe it.
class EventListener {
public:
    template <ListenerLambda F>
    EventListener(F&& callable)
        : target_(std::make_shared<detail::CallableTarget<std::decay_t<F>>>(std::forward<F>(callable))) {}

    EventListener(void (*function)(const QVariant&))
        : target_(std::make_shared<detail::FunctionTarget<void (*)(const QVariant&)>>(function)) {}

    EventListener(void (*function)())
        : target_(std::make_shared<detail::FunctionTarget<void (*)()>>(function)) {}

    template <class T, class C>
    requires std::is_base_of_v<C, T> EventListener(T* object, void (C::*method)(const QVariant&))
        : target_(makeMethod(object, method)) {}

    template <class T, class C>
    requires std::is_base_of_v<C, T> EventListener(T* object, void (C::*method)())
        : target_(makeMethod(object, method)) {}

    void operator()(const QVariant& argument = QVariant()) const { target_->invoke(argument); }

    bool operator==(const EventListener& other) const {
        return target_ == other.target_ || target_->sameAs(*other.target_);
    }

    // The bus calls through this so that a listener's slot may move while it runs.
    const detail::ListenerTarget* target() const noexcept { return target_.get(); }

private:
    template <class T, class Method>
    static std::shared_ptr<const detail::ListenerTarget> makeMethod(T* object, Method method) {
        if constexpr (std::is_base_of_v<QObject, T>) {
            return std::make_shared<detail::GuardedMethodTarget<T, Method>>(object, method);
        } else {
            return std::make_shared<detail::MethodTarget<T, Method>>(object, method);
        }
    }

    std::shared_ptr<const detail::ListenerTarget> target_;
};

}  // namespace qd::framework
