#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

class TObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateItem.
class TShiftState {
public:
  TShiftState() = default;
  TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (auto item : items)
      FBits |= Bit(item);
  }
  bool Contains(TShiftStateItem item) const { return (FBits & Bit(item)) != 0; }
  TShiftState& Include(TShiftStateItem item) {
    FBits |= Bit(item);
    return *this;
  }
  TShiftState& Exclude(TShiftStateItem item) {
    FBits &= ~Bit(item);
    return *this;
  }
  bool Empty() const { return FBits == 0; }
  friend bool operator==(TShiftState, TShiftState) = default;

private:
  static std::uint8_t Bit(TShiftStateItem item) { return std::uint8_t(1u << item); }
  std::uint8_t FBits = 0;
};

// A bound handler: a callable together with the object it is bound to. It is present when the
// callable is set. Two handlers are the same when they hold the same method of the same object,
// or are copies of one another.
template <typename... Args> class TEvent {
public:
  TEvent() = default;

  template <class T> TEvent(T* object, void (T::*method)(Args...)) : FData(object) {
    FCode = std::make_shared<const std::function<void(Args...)>>(
        [object, method](Args... args) { (object->*method)(args...); });
    static_assert(sizeof(method) <= sizeof(FMethod));
    std::memcpy(FMethod.data(), &method, sizeof(method));
    FHasMethod = true;
  }

  TEvent(std::function<void(Args...)> code, const void* data = nullptr) : FData(data) {
    if (code) FCode = std::make_shared<const std::function<void(Args...)>>(std::move(code));
  }

  explicit operator bool() const { return FCode != nullptr; }
  void operator()(Args... args) const { (*FCode)(args...); }
  const void* Data() const { return FData; }
  // The object whose `method` this handler calls, or none when it holds another callable.
  template <class T> T* Target(void (T::*method)(Args...)) const {
    if (!FCode || !FHasMethod) return nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    std::memcpy(bytes.data(), &method, sizeof(method));
    return bytes == FMethod ? static_cast<T*>(const_cast<void*>(FData)) : nullptr;
  }

  friend bool operator==(const TEvent& a, const TEvent& b) {
    if (!a.FCode || !b.FCode) return !a.FCode && !b.FCode;
    if (a.FCode == b.FCode) return true;
    return a.FHasMethod && b.FHasMethod && a.FData == b.FData && a.FMethod == b.FMethod;
  }

private:
  std::shared_ptr<const std::function<void(Args...)>> FCode;
  const void* FData = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> FMethod{};
  bool FHasMethod = false;
};

// A key as the windows report it: the platform's virtual-key code. Letters and digits are their
// upper-case characters ('A' to 'Z', '0' to '9').
using TKeyCode = std::uint16_t;
constexpr TKeyCode VK_BACK = 0x08;
constexpr TKeyCode VK_TAB = 0x09;
constexpr TKeyCode VK_RETURN = 0x0D;
constexpr TKeyCode VK_SHIFT = 0x10;
constexpr TKeyCode VK_CONTROL = 0x11;
constexpr TKeyCode VK_MENU = 0x12;
constexpr TKeyCode VK_ESCAPE = 0x1B;
constexpr TKeyCode VK_SPACE = 0x20;
constexpr TKeyCode VK_PRIOR = 0x21;
constexpr TKeyCode VK_NEXT = 0x22;
constexpr TKeyCode VK_END = 0x23;
constexpr TKeyCode VK_HOME = 0x24;
constexpr TKeyCode VK_LEFT = 0x25;
constexpr TKeyCode VK_UP = 0x26;
constexpr TKeyCode VK_RIGHT = 0x27;
constexpr TKeyCode VK_DOWN = 0x28;
constexpr TKeyCode VK_INSERT = 0x2D;
constexpr TKeyCode VK_DELETE = 0x2E;
constexpr TKeyCode VK_F1 = 0x70; // VK_F1 + 11 is F12
constexpr TKeyCode VK_APPS = 0x5D;

using TNotifyEvent = TEvent<TObject*>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
// A key pressed: the handler may set Key to 0 to keep it from the control that has the focus.
using TKeyEvent = TEvent<TObject*, TKeyCode&, TShiftState>;
