#pragma once

// Texts the shell and the widgets share.

// The settings-file key under which the editor stores its scale.
inline constexpr const char* guiScaleSettingKey = "GUI Scale";

// The decibel formatter's text for -96 dB and below.
inline constexpr const char* minusInfinityDecibelText = "-INF dB";

// The separator the widgets' resource lookup joins path pieces with ("graphics" / name ".png").
inline constexpr const char* resourcePathSeparator = "/";
