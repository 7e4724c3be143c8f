#pragma once

#include "generators/images/ImageFiles.h"
#include "ui/pages/PageData.h"

// The instrument's own page: one tab of 1280 x 628 holding every parameter, built from shared cell,
// switch, section-strip and effect-panel definitions bound through handle remapping.
namespace VantorPage
{
inline constexpr int width = 1280;
inline constexpr int height = 628;

inline constexpr const char* pageFileName = "GUI-Popout.json";
inline constexpr const char* componentsFileName = "Vantor Components.json";
inline constexpr const char* backgroundImage = "background.png";
inline constexpr const char* knobStrip = "knob.png";
inline constexpr const char* switchOnImage = "switch-on.tga";
inline constexpr const char* switchOffImage = "switch-off.png";

inline constexpr int knobSize = 48;
inline constexpr int knobFrames = 101;
inline constexpr int switchWidth = 40;
inline constexpr int switchHeight = 20;

// The page data (with the page's own definitions) and the shared definitions file.
PageData pageData();
ComponentDefinitions sharedDefinitions();

// The page's images, named by file name.
std::vector<NamedImage> images();
} // namespace VantorPage
