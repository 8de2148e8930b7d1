# Helpers shared by every module's CMakeLists.txt.

# Adds every folder below `root` (at any depth) that holds a CMakeLists.txt, in path order.
function(limber_add_modules root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt")
    list(SORT lists)
    foreach(list_file ${lists})
        get_filename_component(dir "${list_file}" DIRECTORY)
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
        string(REPLACE "/" "_" bin "${rel}")
        add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/modules/${bin}")
    endforeach()
endfunction()

# limber_library(<target> SOURCES ... [DEPS ...]): a module library; includes are full paths from the root.
function(limber_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY LIMBER_MODULE_LIBRARIES ${target})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# limber_archive(<name> [DEPS ...]): the imported target limber_archive_<name> for the Debian package's
# static archive lib<name>.a, with what it needs linked after it (other archives' targets, system
# libraries). A library every start needs is linked in this way rather than shared: each shared library a
# program lists costs its start the mapping, relocating and page faults of one more file. Declared once
# per archive, in the module that uses it first; others may link the target.
function(limber_archive name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    find_library(LIMBER_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    add_library(limber_archive_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(limber_archive_${name} PROPERTIES
        IMPORTED_LOCATION "${LIMBER_ARCHIVE_${name}}" INTERFACE_LINK_LIBRARIES "${ARG_DEPS}")
endfunction()

# limber_test(<target> SOURCES ... [DEPS ...]): a GoogleTest executable whose tests ctest runs one by one.
function(limber_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# limber_bench(<target> SOURCES ... [DEPS ...]): a benchmark executable run by bench/run; it counts heap
# allocations (bench/support/AllocationCounter.h).
function(limber_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} bench_support benchmark::benchmark)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
endfunction()

# Component types register themselves from static initialisers in their .cpp files, which nothing else
# references, and a linker drops such objects from a static archive. So every executable (tests, tools,
# the app, benchmarks, however it was declared) gets the object files of every module it links,
# directly or through other targets, as its own inputs; the archives stay on the link line, and nothing
# is pulled from them twice. This runs once, after the top-level CMakeLists.txt has added all modules.
function(limber_collect_executables dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    set(found "")
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${t})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        limber_collect_executables("${sub}" sub_found)
        list(APPEND found ${sub_found})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The modules `target` links, transitively, appended to the variable named by `out`.
function(limber_linked_modules target modules out)
    set(seen ${${out}})
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(current_type ${current} TYPE)
        set(items "")
        if(NOT current_type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND items ${direct})
            endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND items ${iface})
        endif()
        foreach(item ${items})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
            if(NOT TARGET "${item}")
                continue()
            endif()
            get_target_property(aliased ${item} ALIASED_TARGET)
            if(aliased)
                set(item ${aliased})
            endif()
            if(item IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${item})
            list(APPEND pending ${item})
        endforeach()
    endwhile()
    set(result "")
    foreach(item ${seen})
        if(item IN_LIST modules)
            list(APPEND result ${item})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(limber_link_module_objects)
    get_property(modules GLOBAL PROPERTY LIMBER_MODULE_LIBRARIES)
    limber_collect_executables("${PROJECT_SOURCE_DIR}" executables)
    foreach(exe ${executables})
        set(linked "")
        limber_linked_modules(${exe} "${modules}" linked)
        foreach(module ${linked})
            target_sources(${exe} PRIVATE "$<TARGET_OBJECTS:${module}>")
        endforeach()
    endforeach()
endfunction()

cmake_language(DEFER CALL limber_link_module_objects)
