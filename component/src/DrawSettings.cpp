/*
 * Starting values: grey handles, black shadow colour, shadows switched off.
 */
#include <Scribolant/DrawSettings.h>

TColor HotColor = clGray;
TColor ShadowColor = clBlack;
bool ShadowOn = false;
