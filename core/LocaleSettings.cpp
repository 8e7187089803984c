#include "core/LocaleSettings.h"

namespace qel {

char DecimalSeparator = '.';

}  // namespace qel
