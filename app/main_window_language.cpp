// The language menu: the windows' language for the next start, remembered in the settings.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/language.h"
#include "app/main_window.h"

namespace kestrel {

void MainWindow::buildLanguageMenu()
{
    // The Japanese windows name it in English too, so that a reader of English finds it.
    auto* menu = new QMenu(tr("表示言語 / Language(&L)"), menuBar());
    menu->setObjectName("LanguageMenu");
    // Before the help menu, which stays the last.
    menuBar()->insertMenu(menuBar()->actions().last(), menu);
    auto* group = new QActionGroup(menu);
    const Language saved = savedLanguage();
    for (const LanguageInfo& info : languages()) {
        // Each language by its own name, never translated.
        QAction* a = menu->addAction(QString::fromUtf8(info.name));
        a->setObjectName(QStringLiteral("actionLanguage_") + QString::fromLatin1(info.code));
        a->setCheckable(true);
        a->setChecked(info.language == saved);
        group->addAction(a);
        actions[a->objectName()] = a;
        connect(a, &QAction::triggered, this, [this, language = info.language] { chooseLanguage(language); });
    }
}

void MainWindow::chooseLanguage(Language language)
{
    if (language == savedLanguage()) return;
    if (const auto failed = saveLanguage(language)) {
        services.messages.show(*failed, MessageStyle::Warning);
        // The menu shows what the next start will take.
        const QString saved = QStringLiteral("actionLanguage_") + QString::fromLatin1(languageInfo(savedLanguage()).code);
        if (QAction* a = action(saved)) a->setChecked(true);
        return;
    }
    services.messages.show(
        tr("表示言語は次回の起動から %1 になります。").arg(QString::fromUtf8(languageInfo(language).name)),
        MessageStyle::Notice);
}

}  // namespace kestrel
