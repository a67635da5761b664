#pragma once
// Text numbers of the errors that stop the update step before the update dialog opens.

namespace Update_Step_Text {
inline constexpr int Payload_Not_Conforming = 30;
inline constexpr int Files_Unreadable = 86;
inline constexpr int Images_Not_Written = 87;
// The reason of an image file that differs from what the configuration builds now.
inline constexpr int Images_Differ = 1080;
} // namespace Update_Step_Text
