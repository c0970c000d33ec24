#pragma once
#include "Component.h"

#include <memory>

class QWidget;
template <class T> class QPointer;

// A component that the user sees: a toolkit widget with a place on its parent. The control owns
// its widget; if the toolkit destroys the widget first (with its parent), the control forgets it.
class TControl : public TComponent {
public:
  TControl(TComponent* owner, QWidget* widget);
  ~TControl() override;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const;
  void SetVisible(bool visible);

  // Places the control on a parent control, or takes it off with none.
  void SetParent(TControl* parent);
  TControl* Parent() const { return FParent; }

  // The toolkit widget; platform side.
  QWidget* Handle() const;
  // Where children of this control are placed; the widget itself unless a control says otherwise.
  virtual QWidget* ClientHandle() const { return Handle(); }

private:
  std::unique_ptr<QPointer<QWidget>> FWidget;
  TControl* FParent = nullptr;
};
