#pragma once
// What a check found wrong, as its message will say it: texts of the text table, each with the
// values for its "%d" marks, and words that stand as they are (a row number, a bound, a path, the
// system's reason), in order. The check makes it without knowing the language; whoever shows it
// renders it with the texts then in use (Text_Table::Text). Every check that can fail returns
// std::optional<Fault>: nothing when all is well.

#include <QList>
#include <QString>

struct Fault {
    struct Part {
        int Text = 0;      // the number of a text of the table,
        QList<int> Values; // with what fills its "%d" marks,
        QString Words;     // or, when Is_Words, words that stand as they are
        bool Is_Words = false;

        bool operator==(const Part&) const = default;
    };
    QList<Part> Parts;

    Fault() = default;
    // Text n with its "%d" marks filled by values.
    explicit Fault(int text, const QList<int>& values = {}) { Add_Text(text, values); }

    // Appends text n: one value fills every "%d" mark of it, several fill them in order.
    Fault& Add_Text(int text, const QList<int>& values = {})
    {
        Parts.append({text, values, QString(), false});
        return *this;
    }
    Fault& Add_Words(const QString& words)
    {
        Parts.append({0, {}, words, true});
        return *this;
    }
    Fault& Add(const Fault& more)
    {
        Parts += more.Parts;
        return *this;
    }

    bool operator==(const Fault&) const = default;
};
