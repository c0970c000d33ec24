#pragma once
// A caption as placing leaves it, made directly: its box, text, font and pen, drawing on a canvas.
#include <Scribolant/MyText.h>

#include <memory>
#include <string>

inline std::unique_ptr<TMyText> PlacedCaption(TCanvas* canvas, const std::string& text, TPoint p0,
                                              TPoint p1, const TFont* font = nullptr,
                                              const TPen* pen = nullptr) {
  auto caption = std::make_unique<TMyText>();
  caption->Canvas = canvas;
  if (pen) caption->Pen->Assign(*pen);
  if (font) caption->Font->Assign(*font);
  caption->Caption = text;
  caption->AddPoint(p0);
  caption->AddPoint(p1);
  return caption;
}
