/*
 * Shows two configurations from the projects folder side by side in four read-only tables, one per
 * tab. The contents are built only in Build_Contents, so Set_Lang does little until Built() is
 * true. Each change to either choice or to the keys box runs Show_Comparison. That call replaces
 * Comparison through Compare_Configurations and refills all four tables and the counts from it, so
 * the tables never show anything Comparison does not hold.
 */
#include "manage/UConf_Compare.h"

#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "manage/Compare_Texts.h"
#include "rules/Rules_Texts.h"
#include "state/AppState.h"
#include "state/Configurations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int Client_Width = 820;
constexpr int Client_Height = 560;
constexpr int Margin = 16;
constexpr int Label_Gap = 6; // between a label and its choice

const QColor Differs_Colour(255, 214, 214);
const QColor Group_Colour(232, 230, 218);

// Each table is read-only, has no selection and no row numbers, and uses 20-pixel rows with no
// wrapping.
QTableWidget* Make_Table(const char* name)
{
    auto* table = new QTableWidget;
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setWordWrap(false);
    return table;
}

QTableWidgetItem* Make_Item(const QString& text, bool differs, const QString& hint = {})
{
    auto* item = new QTableWidgetItem(text);
    if (differs)
        item->setBackground(Differs_Colour);
    // With no hint the cell's own text becomes its tooltip, so a text cut off by the column width
    // can still be read.
    item->setToolTip(hint.isEmpty() ? text : hint);
    return item;
}

} // namespace

TFConf_Compare::TFConf_Compare(const Program_Texts& texts, const Program_Folders& folders,
                               const Edges& edges, QWidget* parent)
    : TFDialog("TFConf_Compare", parent), Texts_Used(texts), Folders(folders), Edge(edges)
{
    resize(Client_Width, Client_Height);
    // Called before the contents exist, so only the window title is set here.
    Set_Lang();
}

void TFConf_Compare::Build_Contents()
{
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    L_SW_Desc = title.L_SW_Desc;

    L_First = new QLabel;
    L_First->setObjectName(QStringLiteral("L_First"));
    CB_First = new QComboBox;
    CB_First->setObjectName(QStringLiteral("CB_First"));
    L_Second = new QLabel;
    L_Second->setObjectName(QStringLiteral("L_Second"));
    CB_Second = new QComboBox;
    CB_Second->setObjectName(QStringLiteral("CB_Second"));
    // Room for 16 characters, so short names do not leave the choices too narrow to read.
    for (QComboBox* choice : {CB_First, CB_Second})
        choice->setMinimumContentsLength(16);
    CB_Show_Keys = new QCheckBox;
    CB_Show_Keys->setObjectName(QStringLiteral("CB_Show_Keys"));
    L_Differences = new QLabel;
    L_Differences->setObjectName(QStringLiteral("L_Differences"));
    QFont bold = L_Differences->font();
    bold.setBold(true);
    L_Differences->setFont(bold);

    PC_Compare = new QTabWidget;
    PC_Compare->setObjectName(QStringLiteral("PC_Compare"));
    ACG_Parameters = Make_Table("ACG_Parameters");
    ACG_Uplink = Make_Table("ACG_Uplink");
    ACG_Downlink = Make_Table("ACG_Downlink");
    ACG_Images = Make_Table("ACG_Images");
    ACG_Images->horizontalHeader()->hide();
    for (QTableWidget* table : {ACG_Parameters, ACG_Uplink, ACG_Downlink, ACG_Images})
        PC_Compare->addTab(table, QString());

    QWidget* buttons = Make_Button_Bar(this);
    // x is 0 because the bar's layout below places the button.
    Btn_Close = Make_Bar_Button(buttons, "Btn_Close", 0, QStyle::SP_DialogCloseButton);
    auto* bar_layout = new QHBoxLayout(buttons);
    bar_layout->setContentsMargins(Margin, Bar_Button_Top, Margin, 0);
    bar_layout->addStretch(1);
    bar_layout->addWidget(Btn_Close, 0, Qt::AlignTop);

    auto* choices = new QHBoxLayout;
    choices->addWidget(L_First);
    choices->addSpacing(Label_Gap);
    choices->addWidget(CB_First);
    choices->addSpacing(12);
    choices->addWidget(L_Second);
    choices->addSpacing(Label_Gap);
    choices->addWidget(CB_Second);
    choices->addSpacing(12);
    choices->addWidget(CB_Show_Keys);
    // The stretch pushes the differences total to the right end of the row.
    choices->addStretch(1);
    choices->addWidget(L_Differences);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(Margin, 6, Margin, 0);
    body->addLayout(choices);
    // The tab widget takes all spare height when the window is resized.
    body->addWidget(PC_Compare, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title.Panel);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(CB_First, &QComboBox::currentIndexChanged, this, &TFConf_Compare::Show_Comparison);
    connect(CB_Second, &QComboBox::currentIndexChanged, this, &TFConf_Compare::Show_Comparison);
    connect(CB_Show_Keys, &QCheckBox::toggled, this, &TFConf_Compare::Show_Comparison);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
}

void TFConf_Compare::Compare(const QString& first)
{
    First_Name = first;
    // The result of exec is not needed; Close only accepts.
    exec();
}

void TFConf_Compare::Set_Lang()
{
    using namespace Compare_Text;
    setWindowTitle(Texts_Used.Text(Caption));
    // Before Build_Contents every widget pointer is null.
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Caption));
    L_First->setText(Texts_Used.Text(First));
    L_Second->setText(Texts_Used.Text(Second));
    CB_Show_Keys->setText(Texts_Used.Text(Show_Keys));
    Btn_Close->setText(Texts_Used.Text(Close));
    // Puts the tab titles and the total into the new language.
    Show_Counts();
}

void TFConf_Compare::FormShow()
{
    const QStringList names = List_Configurations(Folders.Projects_Folder);
    {
        // Blocking signals stops the clears, fills and index changes from each starting a full
        // comparison; the one call after the block does it once.
        const QSignalBlocker quiet_first(CB_First);
        const QSignalBlocker quiet_second(CB_Second);
        CB_First->clear();
        CB_Second->clear();
        CB_First->addItems(names);
        CB_Second->addItems(names);
        const int first = Preselected_Configuration(names, First_Name);
        CB_First->setCurrentIndex(first);
        // The second choice is the configuration after the first, wrapping around: with three
        // names and the first at 2, the second is 0. With a single name both choices show it, and
        // with none both are −1.
        CB_Second->setCurrentIndex(names.isEmpty() ? -1 : (first + 1) % int(names.size()));
    }
    Show_Comparison();
}

void TFConf_Compare::Show_Comparison()
{
    // Reset first, so an empty choice shows empty tables rather than the previous result.
    Comparison = {};
    if (CB_First->currentIndex() >= 0 && CB_Second->currentIndex() >= 0) {
        const auto folder = [this](const QComboBox* choice) {
            return Folders.Projects_Folder + u'/' + choice->currentText();
        };
        if (const auto fault =
                Compare_Configurations(folder(CB_First), folder(CB_Second), Texts_Used.Texts,
                                       CB_Show_Keys->isChecked(), Comparison)) {
            // Dropped again on failure, so nothing filled in before the fault is shown beside the
            // error.
            Comparison = {};
            Edge.Messages.Error(Texts_Used.Text(*fault));
        }
    }
    // The tables are refilled even when Comparison is empty, which clears them.
    Fill_Parameters();
    Fill_Rules(ACG_Uplink, Comparison.Uplink, Comparison.Uplink_Headers);
    Fill_Rules(ACG_Downlink, Comparison.Downlink, Comparison.Downlink_Headers);
    Fill_Images();
    Show_Counts();
}

void TFConf_Compare::Fill_Parameters()
{
    // clear() removes the items and header labels but keeps the rows; setRowCount(0) below removes
    // them.
    ACG_Parameters->clear();
    ACG_Parameters->setColumnCount(3);
    ACG_Parameters->setHorizontalHeaderLabels({Texts_Used.Text(Compare_Text::Header_Parameter),
                                               CB_First->currentText(), CB_Second->currentText()});
    ACG_Parameters->setRowCount(0);
    QString group;
    for (const Compared_Field& f : Comparison.Fields) {
        int row = ACG_Parameters->rowCount();
        const QString title = Texts_Used.Text(Compared_Field_Title(f));
        // A heading row goes in whenever the title changes from the field before. For titles A, A,
        // B the rows are heading A, two fields, heading B, one field. Fields of one group must
        // come together, or their heading repeats.
        if (title != group) {
            group = title;
            ACG_Parameters->insertRow(row);
            auto* heading = new QTableWidgetItem(title);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            heading->setBackground(Group_Colour);
            ACG_Parameters->setItem(row, 0, heading);
            ACG_Parameters->setSpan(row, 0, 1, 3);
            ++row;
        }
        ACG_Parameters->insertRow(row);
        // A hidden key that differs gets a hint saying it differs, instead of the hidden text as
        // its tooltip.
        const QString hint =
            f.Hidden && f.Differs ? Texts_Used.Text(Compare_Text::Different) : QString();
        ACG_Parameters->setItem(row, 0, Make_Item(f.Caption, false));
        ACG_Parameters->setItem(row, 1, Make_Item(f.First, f.Differs, hint));
        ACG_Parameters->setItem(row, 2, Make_Item(f.Second, f.Differs, hint));
    }
    ACG_Parameters->resizeColumnsToContents();
    ACG_Parameters->horizontalHeader()->setStretchLastSection(true);
}

void TFConf_Compare::Fill_Rules(QTableWidget* table, const QList<Compared_Rule>& rules,
                                const QStringList& headers)
{
    table->clear();
    // Column 0 holds the configuration's name, then one column for each header.
    table->setColumnCount(int(headers.size()) + 1);
    table->setHorizontalHeaderLabels(QStringList{QString()} + headers);
    // Two rows per rule: rule 3 fills row 6 for the first configuration and row 7 for the second.
    table->setRowCount(int(rules.size()) * 2);
    const QString names[] = {CB_First->currentText(), CB_Second->currentText()};
    for (int k = 0; k < rules.size(); ++k) {
        const Compared_Rule& rule = rules[k];
        // Only a rule that differs gets a summary; otherwise Make_Item falls back to each cell's
        // own text as its hint.
        const QString summary =
            rule.Differs() ? Rule_Summary(rule, headers, Texts_Used.Texts) : QString();
        const QStringList* cells[] = {&rule.First, &rule.Second};
        for (int side = 0; side < 2; ++side) {
            const int row = 2 * k + side;
            table->setItem(row, 0, Make_Item(names[side], false));
            // When the other side has no cells, the rule exists in this configuration only, and
            // all of its cells are marked.
            const bool alone = cells[1 - side]->isEmpty();
            for (int c = 0; c < cells[side]->size(); ++c)
                table->setItem(row, c + 1,
                               Make_Item(cells[side]->at(c),
                                         alone || rule.Differing_Columns.contains(c), summary));
        }
    }
    table->resizeColumnsToContents();
}

void TFConf_Compare::Fill_Images()
{
    ACG_Images->clear();
    ACG_Images->setColumnCount(2);
    ACG_Images->setRowCount(int(Comparison.Images.size()));
    for (int k = 0; k < Comparison.Images.size(); ++k) {
        const Compared_Image& image = Comparison.Images[k];
        ACG_Images->setItem(k, 0, Make_Item(image.Name, false));
        ACG_Images->setItem(k, 1,
                            Make_Item(Image_Summary(image, Texts_Used.Texts), image.Differs()));
    }
    ACG_Images->resizeColumnsToContents();
    ACG_Images->horizontalHeader()->setStretchLastSection(true);
}

void TFConf_Compare::Show_Counts()
{
    using namespace Compare_Text;
    const Configuration_Comparison::Counts differing = Comparison.Differing();
    // The order must match the order in which the tables were added as tabs in Build_Contents.
    const int counts[] = {differing.Fields, differing.Uplink, differing.Downlink, differing.Images};
    const int titles[] = {Tab_Parameters, Rules_Text::Tab_Uplink, Rules_Text::Tab_Downlink,
                          Tab_Images};
    for (int k = 0; k < 4; ++k)
        PC_Compare->setTabText(k,
                               Texts_Used.Text(titles[k]) + QStringLiteral(" (%1)").arg(counts[k]));
    L_Differences->setText(Texts_Used.Texts.Format(Differences, differing.Total()));
}
