// Qt's own texts (its file dialog, its standard buttons) speak French like the rest of the
// program, whatever the user's locale.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(Language, QtsOwnSaveDialogSpeaksFrench) {
    QFileDialog dialog(nullptr, QStringLiteral("Enregistrer l'image"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Voir dans :"))) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("&Nom de fichier :"))) << labels.join(" | ").toStdString();
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QStringList buttons;
    for (const QAbstractButton* b : box->buttons()) buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Enregistrer"))) << buttons.join(" | ").toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Annuler"))) << buttons.join(" | ").toStdString();
}

}  // namespace
