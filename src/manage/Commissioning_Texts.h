#pragma once
// Text numbers of a configuration's commissioning sheet: its fields, its window and what its
// reader and its checks say.

namespace Commissioning_Text {
inline constexpr int Caption = 2000; // the window's title and the buttons that open it
inline constexpr int DevEUI = 2001;
inline constexpr int DevEUI_Hint = 2002;
inline constexpr int Serial_Number = 2003;
inline constexpr int Site = 2004;
inline constexpr int Customer = 2005;
inline constexpr int Installer = 2006;
inline constexpr int Notes = 2007;
inline constexpr int Not_A_Sheet = 2008;    // after the file's path
inline constexpr int Not_Plain_Text = 2009; // the element's name follows
inline constexpr int DevEUI_Not_Hex = 2010; // after the caption
inline constexpr int Longer_Than = 2011;    // "%d": the limit; after the caption
inline constexpr int Description = 2012;    // the window's title panel; the name follows
inline constexpr int Serial_Number_Hint = 2013;
inline constexpr int Site_Hint = 2014;
inline constexpr int Customer_Hint = 2015;
inline constexpr int Installer_Hint = 2016;
inline constexpr int Notes_Hint = 2017;
// The window's buttons, and the buttons that open it.
inline constexpr int OK = 103;
inline constexpr int Cancel = 104;
inline constexpr int OK_Hint = 2050;
inline constexpr int Cancel_Hint = 2051;
inline constexpr int Open_Hint = 2052;        // in the Configurations window
inline constexpr int Open_Active_Hint = 2053; // in the main window
} // namespace Commissioning_Text
