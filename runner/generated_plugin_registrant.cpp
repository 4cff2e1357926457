#include "runner/generated_plugin_registrant.h"
