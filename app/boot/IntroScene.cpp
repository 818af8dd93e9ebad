#include "boot/IntroScene.h"

#include "boot/IntroManager.h"
#include "ui/UiTemplates.h"

IntroManager* BuildIntroScreen() { return UiTemplates::InstantiateWith<IntroManager>(kIntroTemplate, nullptr); }
