#pragma once
// List pictures: a content's and a category's thumbnail (a face in its colour with its number;
// the grey variants are Image::Greyscale of these) and the two event pictures.
#include "Image.h"

namespace contentkit {

Image ContentThumbnail(Rgba colour, int number);
Image CategoryThumbnail(Rgba colour, int number);
// The event that sends the user to a call category: three friends and the category's number.
Image CategoryEventPicture(Rgba colour, int number);
// The event that opens the piano keypad.
Image KeypadEventPicture(Rgba colour);

// How much the grey variants are lifted towards white.
constexpr float kGreyLift = 0.3f;

}  // namespace contentkit
