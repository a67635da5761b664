#pragma once
// The information dialog: the software's identity and the maker's web address. Its texts are
// fixed and do not follow the language.

#include "state/Edges.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TFAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFAbout(const Edges& edges, QWidget* parent = nullptr);

    void FormShow();
    // Opens the maker's home page (a click on the web address or on the picture).
    void Label4Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Edges Edge;
    QLabel* Image2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Btn_OK = nullptr;
};
