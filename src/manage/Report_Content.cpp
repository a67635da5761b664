/*
 * Assembles a configuration's commissioning report from its folder. Read_Configuration loads the
 * content, and the heading records the folder name, program version and date. Parameter rows
 * become sections grouped by their group title, and both rule sets become tables. Keys are given
 * in clear or hidden depending on with_keys.
 */
#include "manage/Report_Content.h"

#include "common/Identity.h"
#include "manage/Config_Content.h"
#include "manage/Manage_Texts.h"
#include "rules/Rules_Texts.h"

#include <QFileInfo>

namespace {

// When fport_fixed, the port column is dropped from the headers and from every row alike, so cells
// stay aligned with their headers. Rows run from 1 to rules, so a count of 0 gives an empty table
// that shows its No_Rules text.
Report_Table Rules_Report_Table(int title, const Rules_Table& table, int rules, bool fport_fixed,
                                const Text_Table& texts)
{
    const QStringList headers = Rule_Headers(table.Which(), texts);
    const auto shown = [&](int column) { return !fport_fixed || column != table.FPort_Column(); };
    Report_Table result{texts.Text(title), {}, {}, texts.Text(Report_Text::No_Rules)};
    for (int c = 0; c < table.Column_Count(); ++c)
        if (shown(c))
            result.Headers.append(headers.value(c));
    for (int row = 1; row <= rules; ++row) {
        QStringList cells;
        for (int c = 0; c < table.Column_Count(); ++c)
            if (shown(c))
                cells.append(table.Cell(row, c));
        result.Rows.append(cells);
    }
    return result;
}

} // namespace

bool Build_Commissioning_Report(const QString& folder, const Text_Table& texts, bool with_keys,
                                const QDateTime& date, Commissioning_Report& report,
                                QString* problem)
{
    Configuration_Content content;
    if (!Read_Configuration(folder, content, problem))
        return false;

    // The report is cleared only after the content reads, so a failed read leaves the caller's
    // report as it was.
    report = {};
    report.Title = texts.Text(Report_Text::Title);
    report.Heading = {
        {texts.Text(Report_Text::Configuration), QFileInfo(folder).fileName()},
        {texts.Text(Report_Text::Program_Version), Software_Code + u' ' + Software_Version},
        {texts.Text(Report_Text::Date), date.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
    };
    report.Keys_Shown = with_keys;
    if (!with_keys)
        report.Note = texts.Text(Report_Text::Keys_Hidden);

    for (const Field_Row& row : Parameter_Rows(content.Parameters, texts)) {
        const QString title = texts.Text(Field_Group_Title(row.Group));
        // A new section starts whenever the group title differs from the previous row's. A group
        // that reappeared after another would therefore form a second section with the same title.
        if (report.Sections.isEmpty() || report.Sections.last().Title != title)
            report.Sections.append({title, {}});
        report.Sections.last().Rows.append({row.Caption, Shown_Value(row, with_keys, texts)});
    }

    report.Tables = {
        Rules_Report_Table(Rules_Texts::Tab_Uplink, content.Uplink, content.Uplink_Rules,
                           content.FPort_Fixed, texts),
        Rules_Report_Table(Rules_Texts::Tab_Downlink, content.Downlink, content.Downlink_Rules,
                           content.FPort_Fixed, texts),
    };
    return true;
}
