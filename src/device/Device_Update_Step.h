#pragma once
// The part of the update step that comes before the update dialog: the payload check, then both
// device images built and written into the configuration's bin folder.

#include "app/AppState.h"
#include "device/Bank_Images.h"

#include "common/Fault.h"

#include <optional>

// Checks and builds the images of the active configuration into images, writing nothing: the
// payload check and everything the build refuses. Nothing when both hold; otherwise the error
// to show (Update_Step_Text).
std::optional<Fault> Check_Update(const AppState& state, Bin_Images& images);

// Checks and builds the images of the active configuration into images, saves them and reads them
// back. Nothing when the dialog may open; otherwise the error to show. When the error comes
// before the writing, no image file was touched; when the writing fails, both files keep their
// previous content.
std::optional<Fault> Prepare_Update(const AppState& state, Bin_Images& images);

// Reads the images of the active configuration back (Check_Bin_Images). Nothing when they are
// sound; otherwise the error to show: text 87, the file and the reason.
std::optional<Fault> Check_Saved_Images(const AppState& state);
