#pragma once

class QCoreApplication;

// Loads Qt's own Brazilian Portuguese texts ("&Sim", "&Não", "Cancelar") for the standard
// buttons and dialogs. Returns false when the translation files are not installed.
bool installPortugueseTranslations(QCoreApplication& app);
