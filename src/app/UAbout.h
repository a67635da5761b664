#pragma once
// The information dialog: the software's identity and the maker's web address. Its texts are
// fixed and do not follow the language.

#include "common/UDialog.h"
#include "state/Edges.h"

class QLabel;
class QPushButton;

class TFAbout : public TFDialog {
    Q_OBJECT

public:
    explicit TFAbout(const Edges& edges, QWidget* parent = nullptr);

    // The texts are fixed: nothing follows the language.
    void Set_Lang() override {}
    void FormShow() override;
    // Opens the maker's home page (a click on the web address or on the picture).
    void Label4Click();

protected:
    // The emblem, the identity, the address and OK.
    void Build_Contents() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Edges Edge;
    QLabel* Image2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Btn_OK = nullptr;
};
