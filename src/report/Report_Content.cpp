/*
 * Builds the commissioning report of one configuration folder and reads the extras it draws on.
 * Read_Report_Extras gathers the filled commissioning-sheet fields, the update-history lines and
 * the author. Build_Commissioning_Report then reads the configuration and fills the report in a
 * fixed order: heading, sheet, history, parameter sections, rule tables, an optional
 * airtime-budget table and the data-area map with its notes. The helpers in the anonymous
 * namespace turn rule tables, budget findings and map marks into rows and lines of text, and
 * Rule_Ranges shortens lists of rule numbers for them.
 */
#include "report/Report_Content.h"

#include "common/Identity.h"
#include "common/Text_Utils.h"
#include "device/Image_Layout.h"
#include "device/Update_History.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Compare_Texts.h"
#include "manage/Config_Content.h"
#include "report/Report_Texts.h"
#include "rules/Airtime_Budget.h"
#include "rules/Airtime_Budget_Texts.h"
#include "rules/Budget_Report.h"
#include "rules/Configuration_Budget.h"
#include "rules/Map_Texts.h"
#include "rules/Rules_Texts.h"
#include "state/Project_Files.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>

namespace {

Report_Table Rules_Report_Table(int title, const Rules_Table& table, int rules, bool fport_fixed,
                                const Text_Table& texts)
{
    const QStringList headers = Rule_Headers(table.Which(), texts);
    // When the FPort is fixed, the FPort column is dropped from both the headers and every row, so
    // cells stay aligned with their headers.
    const auto shown = [&](int column) { return !fport_fixed || column != table.FPort_Column(); };
    Report_Table result{texts.Text(title), {}, {}, texts.Text(Report_Text::No_Rules), {}};
    for (int c = 0; c < table.Column_Count(); ++c)
        if (shown(c))
            result.Headers.append(headers.value(c));
    // Rows run from 1 to rules inclusive, so row 0 never appears as a rule row; a count of 0
    // leaves Rows empty.
    for (int row = 1; row <= rules; ++row) {
        QStringList cells;
        for (int c = 0; c < table.Column_Count(); ++c)
            if (shown(c))
                cells.append(table.Cell(row, c));
        result.Rows.append(cells);
    }
    return result;
}

// "0-3, 7, 9-10": rule numbers in order, runs joined.
QString Rule_Ranges(const QList<int>& rules)
{
    QStringList parts;
    // Expects rule numbers in ascending order; a run grows only while each next number is exactly
    // one more. Trace for {0,1,2,3,7}: i=0 extends j to 3 and gives "0-3", then i=4 gives "7".
    // Empty input returns an empty string.
    for (qsizetype i = 0; i < rules.size();) {
        qsizetype j = i;
        while (j + 1 < rules.size() && rules[j + 1] == rules[j] + 1)
            ++j;
        parts.append(j == i ? QString::number(rules[i])
                            : QString::number(rules[i]) + u'-' + QString::number(rules[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// Every finding spelled out; a finding that several rules share, word for word apart from the
// rule, is told once with the numbers of its rules.
QStringList Finding_Lines(const Airtime_Budget& budget, const Text_Table& texts)
{
    using namespace Airtime_Budget_Text;
    struct Group {
        QString Severity;
        QString Text;
        QList<int> Rules;
    };
    QList<Group> groups;
    QMap<QString, qsizetype> index; // severity and text: its group
    for (const Budget_Finding& finding : budget.All_Findings()) {
        // The copy has its rule cleared so that findings differing only in their rule produce the
        // same text and fall into one group.
        Budget_Finding alone = finding;
        alone.Rule = -1;
        const QString severity = texts.Text(finding.Severity == Budget_Severity::Error     ? Error
                                            : finding.Severity == Budget_Severity::Warning ? Warning
                                                                                           : Note);
        // The explanation without the severity in front.
        const QString text = Budget_Finding_Text(alone, texts).mid(severity.size());
        // The trailing 'c' or 'r' keeps a configuration-wide finding (no rule) apart from a rule
        // finding with the same words, so the two are never merged.
        const QString key = severity + u'\n' + text + u'\n' + (finding.Rule < 0 ? u'c' : u'r');
        // Groups keep the order in which their first finding appears; the map only finds an
        // existing group's position.
        if (!index.contains(key)) {
            index.insert(key, groups.size());
            groups.append({severity, text, {}});
        }
        // Configuration-wide findings add no rule number, so their group's list stays empty and
        // their line gets no rule prefix.
        if (finding.Rule >= 0)
            groups[index.value(key)].Rules.append(finding.Rule);
    }
    QStringList lines;
    for (const Group& g : groups) {
        QString rules;
        // One rule gets the singular caption and its number, several get the plural caption and
        // the joined ranges, none gets nothing. For example, rules 2, 3 and 4 sharing a warning
        // give severity + rules caption + "2-4: " + text.
        if (g.Rules.size() == 1)
            rules = texts.Text(Rule) + QString::number(g.Rules[0]) + QStringLiteral(": ");
        else if (g.Rules.size() > 1)
            rules = texts.Text(Report_Text::Rules) + Rule_Ranges(g.Rules) + QStringLiteral(": ");
        lines.append(g.Severity + rules + g.Text);
    }
    return lines;
}

Report_Table Budget_Report_Table(const Airtime_Budget& budget, const Text_Table& texts)
{
    using namespace Airtime_Budget_Text;
    // The two notes in front are the radio description and the totals; the findings heading and
    // lines follow after them.
    Report_Table result{texts.Text(Title),
                        {texts.Text(Header_N),
                         texts.Text(Rules_Text::Uplink_Headers[Uplink_Col::Mnemonic]),
                         texts.Text(Header_Time_On_Air), texts.Text(Header_Period),
                         texts.Text(Header_Airtime_Per_Day), texts.Text(Header_Findings)},
                        {},
                        texts.Text(Report_Text::No_Rules),
                        {Budget_Radio_Text(budget, texts), Budget_Totals_Text(budget, texts)}};
    for (const Budget_Rule& rule : budget.Rules)
        result.Rows.append({QString::number(rule.Rule), rule.Mnemonic,
                            Budget_Time_On_Air_Text(rule, texts), Budget_Period_Text(rule, texts),
                            Budget_Airtime_Text(rule, texts),
                            Budget_Finding_Names(rule.Findings, texts)});
    const QStringList findings = Finding_Lines(budget, texts);
    // The findings heading is added only when there is at least one finding line, so a clean
    // budget ends with the radio and totals notes alone.
    if (!findings.isEmpty())
        result.Notes.append(texts.Text(Report_Text::Budget_Findings));
    result.Notes += findings;
    return result;
}

// For each mark of the map's legend that some blocks carry: the legend's words and the rules of
// each table that carry it ("shared bytes: LoRaWAN Uplink 0-3, 7; LoRaWAN Downlink 2").
QStringList Map_Note_Lines(const Data_Area_Map& map, const QList<Map_Legend_Entry>& legend,
                           const Text_Table& texts)
{
    QStringList lines;
    for (const Map_Legend_Entry& entry : legend) {
        QStringList tables;
        for (const auto kind : {Rules_Table::Kind::Uplink, Rules_Table::Kind::Downlink}) {
            QList<int> rules;
            for (const Map_Block& block : map.Blocks) {
                // Shared marks blocks that share bytes with another block, Refused uses the
                // block's own test, and any other legend kind marks blocks above the last start.
                const bool marked = entry.Kind == Map_Legend_Kind::Shared ? !block.Shared.isEmpty()
                                    : entry.Kind == Map_Legend_Kind::Refused
                                        ? block.Refused()
                                        : block.Above_Last_Start;
                if (block.Kind == kind && marked)
                    rules.append(block.Row - 1);
            }
            if (!rules.isEmpty())
                tables.append(texts.Text(kind == Rules_Table::Kind::Uplink
                                             ? Rules_Text::Tab_Uplink
                                             : Rules_Text::Tab_Downlink) +
                              u' ' + Rule_Ranges(rules));
        }
        // A legend entry that no block of either table carries produces no line; uplink rules
        // always come before downlink rules within a line.
        if (!tables.isEmpty())
            lines.append(entry.Text + QStringLiteral(": ") + tables.join(QStringLiteral("; ")));
    }
    return lines;
}

QString Sha256_Text(const QByteArray& bytes)
{
    // Returns the SHA-256 digest as 64 upper-case hexadecimal characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
}

} // namespace

std::optional<Fault> Build_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                Commissioning_Report& report,
                                                const Report_Extras& extras)
{
    Configuration_Content content;
    // On a read fault the report is returned untouched, since it is only cleared after the read
    // succeeds.
    if (auto fault = Read_Configuration(folder, content))
        return fault;

    report = {};
    report.Title = texts.Text(Report_Text::Title);
    // Without an installer name from the extras, the trimmed window title stands in as author.
    report.Author = extras.Author.isEmpty() ? Window_Title.trimmed() : extras.Author;
    report.Configuration = QFileInfo(folder).fileName();
    report.Page_Of = texts.Text(Report_Text::Page_Of);
    report.Heading = {
        {texts.Text(Report_Text::Configuration), report.Configuration},
        {texts.Text(Report_Text::Date), date.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
        {texts.Text(Report_Text::Program_Version), Software_Code + u' ' + Software_Version},
    };
    // One heading row per bank image. When building the images failed, both rows show the
    // not-built text and the fault instead of a checksum.
    for (const auto& [name, bytes] : {std::pair{Bank1_File_Name, content.Images.Bank1_Output},
                                      std::pair{Bank2_File_Name, content.Images.Bank2_Output}})
        report.Heading.append({texts.Text(Report_Text::Image_Checksum) + name,
                               content.Images_Fault ? texts.Text(Compare_Text::Not_Built) +
                                                          texts.Text(*content.Images_Fault)
                                                    : Sha256_Text(bytes)});
    report.Sheet_Title = texts.Text(Report_Text::Sheet_Title);
    report.Sheet = extras.Commissioning_Sheet;
    report.History_Title = texts.Text(Report_Text::History_Title);
    // Keeps only the newest Report_History_Lines entries: with 25 entries and a limit of 20,
    // mid(5) drops the first five.
    report.History = extras.Update_History.mid(
        std::max<qsizetype>(0, extras.Update_History.size() - Report_History_Lines));
    report.Signatures = {texts.Text(Report_Text::Installer), texts.Text(Report_Text::Customer)};
    report.Signature_Note = texts.Text(Report_Text::Signature_Note);
    report.Settings_Title = texts.Text(Report_Text::Settings_Title);
    report.Settings_Headers = {texts.Text(Report_Text::Header_Setting),
                               texts.Text(Report_Text::Header_Value)};
    report.Keys_Shown = with_keys;
    // The keys-hidden note is set only when keys are withheld; Shown_Value receives the same flag
    // for each row.
    if (!with_keys)
        report.Note = texts.Text(Report_Text::Keys_Hidden);

    for (const Field_Row& row : Parameter_Rows(content.Parameters, texts)) {
        const QString title = texts.Text(Field_Group_Title(row.Group));
        // A new section starts whenever the group title changes from the previous row, so rows of
        // one group stay together only while they come consecutively.
        if (report.Sections.isEmpty() || report.Sections.last().Title != title)
            report.Sections.append({title, {}});
        report.Sections.last().Rows.append({row.Caption, Shown_Value(row, with_keys, texts)});
    }

    report.Tables = {
        Rules_Report_Table(Rules_Text::Tab_Uplink, content.Uplink, content.Uplink_Rules,
                           content.FPort_Fixed, texts),
        Rules_Report_Table(Rules_Text::Tab_Downlink, content.Downlink, content.Downlink_Rules,
                           content.FPort_Fixed, texts),
    };
    // The budget as the rules editor and fabricor-cli budget compute it; without a parameter
    // file there is no band to compute it for.
    const Configuration_Budget budget = Read_Configuration_Budget(Project_Files_Of(folder));
    // The budget table is appended only when the budget could be read, so the report has two or
    // three tables.
    if (budget.Read)
        report.Tables.append(Budget_Report_Table(budget.Budget, texts));

    report.Map_Title = texts.Text(Map_Text::Title);
    // A payload size that is not a number is taken as 0.
    report.Map = Build_Data_Area_Map(content.Uplink, content.Downlink,
                                     Text_To_Int(content.Parameters.LoRa_Payload_Size, 0));
    report.Map_Legend = Map_Legend(report.Map, texts);
    report.Map_Notes = Map_Note_Lines(report.Map, report.Map_Legend, texts);
    return std::nullopt;
}

std::optional<Fault> Read_Report_Extras(const QString& folder, const Text_Table& texts,
                                        Report_Extras& extras)
{
    // Extras are cleared first, so a fault from either read leaves them empty rather than half
    // filled.
    extras = {};
    Commissioning_Sheet sheet;
    if (auto fault = Read_Commissioning(folder, sheet))
        return fault;
    QList<Update_Entry> entries;
    if (auto fault = Read_Update_History(Update_History_File_Of(Project_Files_Of(folder)), entries,
                                         Report_History_Lines))
        return fault;
    for (const Commissioning_Field& field : Commissioning_Fields()) {
        // Each sheet field is reached through its member pointer; fields that are empty or only
        // spaces are left out of the report.
        const QString& value = sheet.*(field.Text);
        if (!value.trimmed().isEmpty())
            extras.Commissioning_Sheet.append({texts.Text(field.Caption), value});
    }
    for (const Update_Entry& entry : entries)
        extras.Update_History.append(QStringList{entry.Date, entry.Address,
                                                 Update_Option_Text(texts, entry.Option),
                                                 entry.Bank1_Checksum + u'/' + entry.Bank2_Checksum,
                                                 Update_Outcome_Text(texts, entry.Outcome)}
                                         .join(QStringLiteral("  ")));
    extras.Author = sheet.Installer.trimmed();
    return std::nullopt;
}
