#pragma once

class QCoreApplication;

// Qt's own texts in Russian: the file dialog, standard buttons, the text fields' menus.
namespace qt_language {

// Until `settle` is called, Qt's system locale reads as Russian (on Linux it comes from the
// environment, so LC_MESSAGES, LC_NUMERIC and LC_TIME name ru_RU while the application starts).
// Call before the application object exists.
void preferRussian();

// Takes the Russian system locale for the run and gives the environment back as it was, so that
// programs started from the client (a browser for a link) keep the user's own language.
void settle();

// Loads Qt's Russian catalogues (qtbase, qtdeclarative); throws std::runtime_error when one is
// missing.
void installTranslations(QCoreApplication &app);

} // namespace qt_language
