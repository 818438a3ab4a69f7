#include "command-line.hpp"

namespace zam {

int runCompiler(const std::vector<std::string>&, std::ostream&, std::ostream&) { return 2; }

}  // namespace zam
