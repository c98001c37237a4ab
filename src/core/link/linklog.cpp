#include "core/link/linklog.h"

Q_LOGGING_CATEGORY(lcLink, "stand.link", QtInfoMsg)
