#pragma once
// Progress export and import for players and support:
//   snoutbreaker --print-save FILE              prints the four save records as JSON
//   snoutbreaker --write-save FILE --from JSON  writes a save file from such JSON
//                                               (JSON is a file path, "-" reads stdin)

namespace App {

// Runs the save flag found in argv: 0 on success, 1 when the file or JSON is rejected (the
// reason goes to stderr), 2 on a usage error, -1 when no save flag is present.
int RunSaveTool(int argc, char** argv);

}  // namespace App
