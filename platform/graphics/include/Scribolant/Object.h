#pragma once

// The root of every class of the library: something that can be destroyed through a base pointer.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
