#include "app/ui/shell/screen_seams.h"

#include "app/model/app_texts.h"
#include "app/ui/shell/placeholder_dialog.h"
#include "app/ui/shell/placeholder_page.h"

namespace orvanta::ui {

QDialog* makeEditorSheet(LedgerViewModel&, QWidget* parent)
{
    return new PlaceholderDialog(appText("Nuovo movimento"), QStringLiteral("plus"), parent);
}

QDialog* makeImportSheet(LedgerViewModel&, QWidget* parent)
{
    return new PlaceholderDialog(
        appText("Importa estratto conto CSV…"), QStringLiteral("square.and.arrow.down"), parent);
}

QDialog* makeAddProfileSheet(ProfilesController&, QWidget* parent)
{
    return new PlaceholderDialog(
        appText("Aggiungi persona o nucleo familiare…"), QStringLiteral("person.badge.plus"), parent);
}

QWidget* makeSettingsWindow(ProfilesController&, QWidget* parent)
{
    return new PlaceholderDialog(appText("Impostazioni"), QStringLiteral("gearshape"), parent);
}

QWidget* makeTrayPanel(ProfilesController&, QWidget* parent)
{
    return new PlaceholderPage(appText("Orvanta"), QStringLiteral("eurosign.circle"), parent);
}

} // namespace orvanta::ui
