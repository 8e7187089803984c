#include "core/base/LocaleSettings.h"

namespace qel {

char DecimalSeparator = '.';

}  // namespace qel
