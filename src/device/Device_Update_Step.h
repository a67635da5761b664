#pragma once
// The part of the update step that comes before the update dialog: the payload check, then both
// device images built and written into the configuration's bin folder.

#include "common/Fault.h"
#include "device/Bank_Images.h"

#include <optional>

// Checks and builds the images of the configuration of files into images, writing nothing: the
// payload check and everything the build refuses. Nothing when both hold; otherwise the error
// to show (Update_Step_Text).
std::optional<Fault> Check_Update(const Project_Files& files, Bin_Images& images);

// Checks and builds the images of the configuration of files into images, saves them and reads them
// back. Nothing when the dialog may open; otherwise the error to show. When the error comes
// before the writing, no image file was touched; when the writing fails, both files keep their
// previous content.
std::optional<Fault> Prepare_Update(const Project_Files& files, Bin_Images& images);

// Reads the images of the configuration of files back (Check_Bin_Images) and compares them byte
// for byte with the images the configuration builds now, in memory. Nothing when they are sound
// and the same; otherwise the error to show: text 87, the file and the reason (for a file that
// differs, Update_Step_Text::Images_Differ), or text 86 when the configuration cannot be built.
std::optional<Fault> Check_Saved_Images(const Project_Files& files);
