#pragma once
// The pictures of the round friendly character: the parts a call's character object is made of
// (body with ears and belly, eyes and mouth open and closed, arm, foot) and whole faces for
// thumbnails and event pictures.
#include "Image.h"

namespace contentkit {

// Part pictures. Their sizes fit the character's layout (CharacterTemplate.cpp): the body is
// 320 x 320 for 6 x 6 scene units, eye centre and mouth centre where the template puts them.
Image BodyPicture(Rgba colour);
Image EyePicture(bool open);
Image MouthPicture(bool open);
Image ArmPicture(Rgba colour);
Image FootPicture(Rgba colour);

// A whole smiling face (ears, eyes, cheeks, mouth) of `radius` pixels at `centre`.
void DrawFace(Image& image, Point centre, float radius, Rgba colour, bool mouthOpen);

}  // namespace contentkit
