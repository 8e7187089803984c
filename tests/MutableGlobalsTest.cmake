# The mutable-globals check counts what it is there for and nothing else: a source of
# planted lines, each marked with the figure it must add to (or none), is counted in a
# scratch tree; every marked line must be listed under its figure, every other line
# not at all, and a figures file below the count must fail the check.
# Run as: cmake -DWORK_DIR=FOLDER -P MutableGlobalsTest.cmake
# (FOLDER is emptied first and removed at the end).
cmake_minimum_required(VERSION 3.25)
get_filename_component(WORK_DIR ${WORK_DIR} ABSOLUTE)
set(check ${CMAKE_CURRENT_LIST_DIR}/MutableGlobals.cmake)
set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${WORK_DIR})

# KIND|LINE: the kind the line must be counted as ("-" for a line that is no state);
# % stands for the semicolon, which would split the list.
set(cases
  "extern|extern int32_t PlantedCount%"
  "extern|extern std::array<std::string, 3> PlantedNames%"
  "extern|extern THook<void(const std::string&)> PlantedSink%"
  "extern|extern char** plantedEnvironment%"
  "-|extern const char* const PlantedNotice%"
  "-|extern const std::array<int, 3> PlantedTable%"
  "-|extern \"C\" {"
  "-|extern int PlantedFunction(int value)%"
  "definitions|int32_t plantedCounter = 0%"
  "definitions|std::vector<std::unique_ptr<TFrame>> plantedFrames%"
  "definitions|TOptions plantedOptions{1, 2}%"
  "definitions|unsigned long plantedTicks%"
  "definitions|static bool plantedFlag = false%"
  "definitions|const char* plantedPointer = nullptr%"
  "-|const char* const PlantedName = \"x\"%"
  "definitions|double plantedRow[4] = {1, 2, 3, 4}%"
  "definitions|int32_t TPlanted::instances = 0%"
  "definitions|std::function<void()> plantedCallback%"
  "definitions|TTable Planted = {"
  "-|constexpr int32_t PlantedLimit = 8%"
  "-|const std::string PlantedText = \"x\"%"
  "-|static constexpr double PlantedPi = 3.14%"
  "-|inline constexpr int PlantedInline = 2%"
  "-|int32_t PlantedFunction(int32_t value)%"
  "-|std::vector<int> PlantedResult(const std::map<int, int>& m) {"
  "-|TQueue& TQueue::operator=(TQueue&& other) noexcept {"
  "-|using TPlantedAlias = std::vector<int>%"
  "-|struct TPlantedRecord {"
  "-|enum class TPlantedKind : int { A, B }%"
  "-|namespace qel {"
  "-|template <typename T> T PlantedMax(T a, T b)%"
  "-|QEL_PLANTED_MACRO(value)%"
  "statics|    static int plantedCalls = 0%"
  "statics|    static std::unordered_map<int, std::vector<int>> plantedCache%"
  "statics|    static auto* plantedSlots = new std::vector<int>()%"
  "-|    static const int PlantedWidth = 3%"
  "-|    static constexpr std::array<int, 2> PlantedPair{1, 2}%"
  "-|    static void PlantedHelper(int value)%"
  "-|    static TPlanted& Instance()%"
  "-|    int32_t localCount = 0%")

set(text "")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([a-z-]+)\\|(.*)$" ignored "${case}")
  string(REPLACE "%" ";" line "${CMAKE_MATCH_2}")
  string(APPEND text "${line}\n")
endforeach()
file(WRITE ${tree}/core/Planted.cpp "${text}")
file(WRITE ${WORK_DIR}/figures.txt "core 0 0 0\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DFIGURES=${WORK_DIR}/figures.txt -DLIST=ON
  -P ${check} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passes a tree with more globals than its figures:\n${output}${errors}")
endif()
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([a-z-]+)\\|(.*)$" ignored "${case}")
  set(kind ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" line)
  string(REPLACE "%" ";" line "${line}")
  string(FIND "${output}" "core/Planted.cpp: ${line}\n" at)
  if(kind STREQUAL "-")
    if(NOT at EQUAL -1)
      message(SEND_ERROR "Counted, though it is no state: ${line}")
    endif()
  else()
    string(FIND "${output}" "-- ${kind} core/Planted.cpp: ${line}\n" at_kind)
    if(at_kind EQUAL -1)
      message(SEND_ERROR "Not counted as ${kind}: ${line}")
    endif()
  endif()
endforeach()

# Recorded at today's figures, the same tree passes.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DFIGURES=${WORK_DIR}/figures.txt -DRECORD=ON
  -P ${check} RESULT_VARIABLE result)
file(READ ${WORK_DIR}/figures.txt recorded)
if(NOT recorded STREQUAL "core 4 10 3\n")
  message(SEND_ERROR "Recorded figures: ${recorded}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DFIGURES=${WORK_DIR}/figures.txt
  -P ${check} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(SEND_ERROR "The check fails at its own figures:\n${output}${errors}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
