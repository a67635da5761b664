#pragma once
// The vocabulary of the settings file Fabricor.xml: its root and, for each value, the group
// element and the element inside it that holds it.

// The largest settings file read, in bytes: the program writes a few hundred.
inline constexpr int Max_Settings_File_Size = 256 * 1024;

namespace Settings_Element {
inline constexpr char Root[] = "Conf_Settings";
inline constexpr char Project_Group[] = "lastproj";
inline constexpr char Project_Name[] = "projectname";
inline constexpr char Address_Group[] = "lastipadd";
inline constexpr char Address[] = "ipaddress";
inline constexpr char Language_Group[] = "lastlang";
inline constexpr char Language[] = "language";
inline constexpr char Flags_Group[] = "lastinternet";
inline constexpr char Enable_Internet[] = "enable_internet";
inline constexpr char Enable_Update[] = "enable_update";
inline constexpr char Enable_Jump_Field_Tables[] = "enable_jump_field_tables";
inline constexpr char Enable_Auto_Size[] = "Double_Click_Auto_Size";
// The rules editor's size in pixels, when the user has given it one.
inline constexpr char Rules_Window_Group[] = "lastruleswindow";
inline constexpr char Rules_Window_Width[] = "width";
inline constexpr char Rules_Window_Height[] = "height";
} // namespace Settings_Element

// A flag is stored as "1" when on and "0" when off.
inline constexpr char Settings_Flag_On[] = "1";
inline constexpr char Settings_Flag_Off[] = "0";

// A window size read from the file is kept only inside these bounds, in pixels.
inline constexpr int Settings_Largest_Window_Side = 16384;
