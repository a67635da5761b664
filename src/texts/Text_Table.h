#pragma once
// The user-interface texts, addressed by a fixed number: English defaults overlaid by a language
// file. Every window takes its captions, hints, headers and messages from here.

#include <QString>
#include <QStringList>

class Text_Table {
public:
    static constexpr int Text_Table_Size = 6300;

    Text_Table() = default;

    // Empties the table and fills it with the 6300 English defaults (a single blank where no
    // default exists).
    void Fill_Default_Texts();

    // Entry n; callers pass constants below Text_Table_Size.
    const QString& operator[](int n) const { return Entries[n]; }
    QString Text(int n) const { return Entries.value(n); }

    // Replaces entry n (used by the language reader); numbers outside the table are ignored.
    void Set(int n, const QString& text);

    int Size() const { return static_cast<int>(Entries.size()); }

    // Text n with its "%d" replaced by value.
    QString Format(int n, int value) const;

    // Text n with its "%d"s replaced, in order, by values already written as text (a figure with
    // decimals, "15½"). A "%d" without a value stays; a value without its "%d" is left out.
    QString Format_Values(int n, const QStringList& values) const;

private:
    QStringList Entries;
};

// The English default of entry n, or nullptr where there is none.
const char* Default_Text(int n);
