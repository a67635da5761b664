#pragma once
// The languages the options dialog offers: the language files of the language folders, six to a
// page, each shown with its flag.

#include <QString>
#include <QStringList>

inline constexpr int Languages_Per_Page = 6;

// The language files of folders, names with their extension, each name once: regular files
// (hidden ones too, but no symbolic links) whose name ends exactly in ".lng", the extension the
// loader opens. Sorted by name ignoring case, names that differ only in case by their characters'
// codes.
QStringList List_Language_Files(const QStringList& folders);

// The pictures that may show a language's flag, in the order they are tried: its own
// "<language>.bmp", then "DefaultFlag.bmp".
QStringList Flag_File_Names(const QString& language);

// The pages of a list of language files and the page shown, from 1.
class Language_Pages {
public:
    // Takes files (List_Language_Files) and shows page 1.
    void Set_Files(const QStringList& files);

    int Page() const { return Shown; }
    int Page_Count() const;

    // The page after or before the shown one, where there is one.
    void Next();
    void Previous();
    // Whether the buttons to the previous and the next page show: the previous one everywhere but
    // on page 1, the next one everywhere but on the last page (and so also when there is none).
    bool Shows_Previous() const { return Shown != 1; }
    bool Shows_Next() const { return Shown != Page_Count(); }

    // The language in slot 1 to Languages_Per_Page of the page shown; empty where the slot is
    // empty.
    QString Language_At(int slot) const;

private:
    QStringList Files;
    int Shown = 1;
};
