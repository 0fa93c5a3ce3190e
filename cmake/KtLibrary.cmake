# Libraries and test programs are compiled in batches of sources, so that the headers and
# inline code the sources of a batch share are compiled once a batch, not once a file (a
# third of the time a build of the libraries took). A source whose file-local names repeat
# those of another source of its target (each puzzle's kTaskText, say), listed here, or
# that includes X11's headers (their macros, None among them, would reach the sources
# after it), found below, is compiled on its own.
set(KT_UNBATCHED_SOURCES
  anim/ClipObject.cpp
  core/decl/ClipsLoader.cpp
  core/decl/ParticleDeclarations.cpp
  core/decl/SoundDeclarations.cpp
  core/decl/TextureAlphaDeclarations.cpp
  core/decl/TextureDeclarations.cpp
  core/decl/TextureDumpBuilder.cpp
  core/decl/TextureDumpCheck.cpp
  game/hud/Notepad.cpp
  game/hud/NotesNotepadTab.cpp
  game/hud/TakeItemPopup.cpp
  game/minigames/Minigame.cpp
  game/minigames/SkipPanel.cpp
  game/minigames/puzzles/BooksMinigame.cpp
  game/minigames/puzzles/CashMinigame.cpp
  game/minigames/puzzles/ChessboardMinigame.cpp
  game/minigames/puzzles/CircusOfficeMinigame.cpp
  game/minigames/puzzles/ControlPanelMinigame.cpp
  game/minigames/puzzles/EvidenceMinigame.cpp
  game/minigames/puzzles/ForcersMinigame.cpp
  game/minigames/puzzles/FountainMinigame.cpp
  game/minigames/puzzles/FrontDoorMinigame.cpp
  game/minigames/puzzles/GearsMinigame.cpp
  game/minigames/puzzles/GraveyardDoorMinigame.cpp
  game/minigames/puzzles/GypsyWagonMinigame.cpp
  game/minigames/puzzles/HookahsMinigame.cpp
  game/minigames/puzzles/KeysMinigame.cpp
  game/minigames/puzzles/MakeupMinigame.cpp
  game/minigames/puzzles/MinigameVideo.cpp
  game/minigames/puzzles/MosaicMinigame.cpp
  game/minigames/puzzles/NotesMinigame.cpp
  game/minigames/puzzles/PostboxMinigame.cpp
  game/minigames/puzzles/PrismMinigame.cpp
  game/minigames/puzzles/SabersMinigame.cpp
  game/minigames/puzzles/ShootingRangeMinigame.cpp
  game/minigames/puzzles/SkeletonMinigame.cpp
  game/minigames/puzzles/StreetOrganMinigame.cpp
  game/minigames/puzzles/SwitchboardMinigame.cpp
  game/minigames/puzzles/TavernBoxMinigame.cpp
  game/minigames/puzzles/TownHallClockMinigame.cpp
  game/shell/GameApplication.cpp
  graphics/video/WebMTranslucentVideo.cpp
  gui/desktop/BaseWindowInput.cpp
  gui/input/InputRecorder.cpp
  gui/widgets/LabelWidget.cpp
  gui/widgets/SliderWidget.cpp
  platform/shell/SingleInstance.cpp
  tests/core/decl/UnreadableDeclarationsTest.cpp
  tests/game/frontend/DialogsTest.cpp
  tests/game/frontend/MainMenuTest.cpp
  tests/game/frontend/MoreGamesAndPreviewTest.cpp
  tests/game/frontend/ProfileDialogsTest.cpp
  tests/game/minigames/puzzles/ChessboardMinigameTest.cpp
  tests/game/minigames/puzzles/CircusOfficeMinigameTest.cpp
  tests/game/minigames/puzzles/ControlPanelMinigameTest.cpp
  tests/game/minigames/puzzles/KeysMinigameTest.cpp
  tests/game/minigames/puzzles/MosaicMinigameTest.cpp
  tests/game/minigames/puzzles/NotesMinigameTest.cpp
  tests/game/minigames/puzzles/ShootingRangeMinigameTest.cpp
  tests/game/session/DemoSkipTest.cpp
  tests/game/session/InputRoutingTest.cpp
  tests/graphics/video/WebMVideoTests.cpp
  wrapper/src/MainForm.cpp
  wrapper/src/PlatformHost.cpp
  wrapper/src/SaveFolder.cpp
  wrapper/src/StandInMovie.cpp
  wrapper/src/StartUp.cpp
)

# kt_includes_x11(<file> <result>)
# Whether a file includes X11's headers, itself or through the project's headers it
# includes (SDL_syswm.h brings them in too); each file is read once a configuration.
function(kt_includes_x11 file result)
  get_property(known GLOBAL PROPERTY "KT_X11 ${file}" SET)
  if(NOT known)
    # Marked before the headers are followed, so that headers that include each other end.
    set_property(GLOBAL PROPERTY "KT_X11 ${file}" OFF)
    set(found OFF)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "<(X11/|SDL_syswm\\.h|GL/glx)")
        set(found ON)
      elseif(line MATCHES "\"([^\"]+)\"")
        # Beside the file, else from the top of the tree.
        get_filename_component(beside "${file}" DIRECTORY)
        set(header "${beside}/${CMAKE_MATCH_1}")
        if(NOT EXISTS "${header}")
          set(header "${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1}")
        endif()
        if(EXISTS "${header}" AND NOT IS_DIRECTORY "${header}")
          get_filename_component(header "${header}" REALPATH)
          kt_includes_x11("${header}" found)
        endif()
      endif()
      if(found)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY "KT_X11 ${file}" ${found})
  endif()
  get_property(value GLOBAL PROPERTY "KT_X11 ${file}")
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# kt_batch_sources(<target> <sources...>)
function(kt_batch_sources target)
  # A source that came to include X11's headers after the build was configured stops the
  # batch it is in, before their macros reach the next source; configured again, the
  # build compiles it on its own.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16
    UNITY_BUILD_CODE_AFTER_INCLUDE "#if defined(None) && defined(Bool)\n#error \"a batched source includes X11's headers: configure the build again (cmake/KtLibrary.cmake)\"\n#endif")
  # A batch includes its sources as headers: GCC would warn of each class of a source that
  # holds a type of that source's anonymous namespace, as it does for a header.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    kt_includes_x11("${source}" speaks_x11)
    if(relative IN_LIST KT_UNBATCHED_SOURCES OR speaks_x11)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# kt_add_library(<target> <folder> [EXCLUDE <sub-folders...>] [DEPS <targets...>])
# One static library per subsystem folder; every .cpp below the folder belongs to it,
# except those under the excluded sub-folders (which build libraries of their own).
function(kt_add_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
  foreach(excluded ${ARG_EXCLUDE})
    set(prefix "${folder}/${excluded}/")
    string(LENGTH "${prefix}" prefix_length)
    set(kept)
    foreach(source ${sources})
      string(SUBSTRING "${source}" 0 ${prefix_length} head)
      if(NOT head STREQUAL prefix)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  kt_batch_sources(${target} ${sources})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# kt_add_test_suite(<subsystem> <library...>)
# One test program per subsystem, from every .cpp under tests/<subsystem>.
function(kt_add_test_suite subsystem)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target kt_${subsystem}_tests)
  string(REPLACE "/" "_" target ${target})
  # Where the program finds its files, in a source of its own, kept out of the batches of
  # sources compiled as one: no other object names this clone's folders, so a fresh clone
  # takes them from the compiler cache.
  set(KT_TEST_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data)
  set(paths ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/tests/support/TestPaths.cpp.in ${paths} @ONLY)
  set_source_files_properties(${paths} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestProcessDefaults.cpp ${paths})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock ${CMAKE_DL_LIBS})
  # The program starts once for each batch of its cases. Linked at a fixed address it starts
  # without first relocating millions of pointers (a sanitized build's checks each keep
  # their own), which was most of a case's start-up.
  target_link_options(${target} PRIVATE -no-pie)
  kt_batch_sources(${target} ${sources})
  target_compile_definitions(${target} PRIVATE KT_ASAN_TUNING="${KT_ASAN_TUNING}")
  # Leak checking and silent sound come from tests/support/TestProcessDefaults.cpp.
  kt_add_test_batches(${target})
endfunction()

# kt_add_test_batches(<target> [PREFIX <text>] [PROPERTIES <name value>...])
# The program's cases run by CTest in batches, listed when CTest starts (see
# cmake/KtTestBatches.cmake): PREFIX starts the runs' names, PROPERTIES are every run's
# (a value holding a list cannot be given here). The program's main is the test
# framework's, guarded for batches (tests/support/TestMain.cpp).
function(kt_add_test_batches target)
  cmake_parse_arguments(ARG "" "PREFIX" "PROPERTIES" ${ARGN})
  set(main "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_sources(${target} PRIVATE "${main}")
  set_source_files_properties("${main}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  # A batch holds up to this many cases of one suite: enough that the start is paid
  # rarely, few enough that the longest batches still spread over CTest's slots.
  set(batch_size 24)
  set(costs "${CMAKE_SOURCE_DIR}/tests/TestCosts.txt")
  set(script "${CMAKE_SOURCE_DIR}/cmake/KtTestBatches.cmake")
  set(properties "")
  foreach(item IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  # Listed again when the program, the list of costs or this file changed.
  file(GENERATE OUTPUT "${base}_batches.cmake" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${base}_runs.cmake\" OR
     NOT \"${base}_runs.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR
     NOT \"${base}_runs.cmake\" IS_NEWER_THAN \"${costs}\" OR
     NOT \"${base}_runs.cmake\" IS_NEWER_THAN \"${script}\" OR
     NOT \"${base}_runs.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include(\"${script}\")
    kt_write_test_runs(PROGRAM \"$<TARGET_FILE:${target}>\" RUNS_FILE \"${base}_runs.cmake\"
      PREFIX \"${ARG_PREFIX}\" BATCH_SIZE ${batch_size} COSTS_FILE \"${costs}\"
      RECORDS \"${base}_records\" CASE_RUNNER \"${CMAKE_SOURCE_DIR}/tests/support/case_run.sh\"
      PROPERTIES${properties})
  endif()
  include(\"${base}_runs.cmake\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_batches.cmake")
endfunction()
