// The demo data set (placeholder).
#include "demo/demo.h"
namespace demo {
bool writeDemoData(const std::string &) { return false; }
}
