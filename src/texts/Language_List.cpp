/*
 * Collects the language files of the given folders into one sorted list, each name once, and
 * splits it into pages of Languages_Per_Page for the options dialog. Language_Pages keeps the list
 * set by Set_Files and the page shown, counted from 1. Next and Previous move that page only
 * within 1 to Page_Count. Language_At turns a slot of the shown page into a language name.
 */
#include "texts/Language_List.h"

#include "texts/Language_File.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QStringList List_Language_Files(const QStringList& folders)
{
    QStringList files;
    for (const QString& folder : folders) {
        // Exactly ".lng": the loader opens name + ".lng", so "X.LNG" could never be loaded.
        const QFileInfoList found = QDir(folder).entryInfoList(
            {u'*' + Language_File_Extension}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
        for (const QFileInfo& file : found)
            if (!file.isSymLink() && !files.contains(file.fileName()))
                files.append(file.fileName());
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

QStringList Flag_File_Names(const QString& language)
{
    return {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")};
}

void Language_Pages::Set_Files(const QStringList& files)
{
    Files = files;
    Shown = 1;
}

int Language_Pages::Page_Count() const
{
    // Rounds up: 7 files give (7 + 5) / 6 = 2 pages, and no files give 0.
    return static_cast<int>((Files.size() + Languages_Per_Page - 1) / Languages_Per_Page);
}

void Language_Pages::Next()
{
    if (Page_Count() >= Shown + 1)
        ++Shown;
}

void Language_Pages::Previous()
{
    if (Shown - 1 > 0)
        --Shown;
}

QString Language_Pages::Language_At(int slot) const
{
    // Slot 2 on page 3 gives 6 * 2 + 2 - 1 = 13, the fourteenth file.
    const qsizetype index = static_cast<qsizetype>(Languages_Per_Page) * (Shown - 1) + slot - 1;
    if (slot < 1 || slot > Languages_Per_Page || index < 0 || index >= Files.size())
        return {};
    return Files[index].chopped(Language_File_Extension.size());
}
