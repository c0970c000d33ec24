#pragma once
#include <Scribolant/Color.h>

// Drawing settings shared by every component and every object of the process. Assigning
// ColorOfHot, ColorOfShadow or Shadow on any component writes them; objects read them each time
// they draw.
extern TColor HotColor;    // pen and brush colour of selection handles
extern TColor ShadowColor; // font colour of a caption's shadow
extern bool ShadowOn;      // whether captions draw their shadow
