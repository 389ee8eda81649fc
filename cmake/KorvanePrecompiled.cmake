# Precompiled Qt headers. Most of a unit's compile time here is parsing the same Qt headers, so
# each family of targets parses them once: the QtCore libraries, tools and tests share one
# precompiled header, the widget libraries and tests another. GCC takes a shared precompiled
# header only where the macros its headers read are defined alike; a target's own definitions (a
# version, a test's folders, which QtTest's headers read) are not read by these headers, which is
# why QtTest is not among them.

set(KORVANE_PCH_CORE
    <QByteArray> <QByteArrayView> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash>
    <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QString> <QStringList> <QTemporaryDir>
    <QtGlobal>)
set(KORVANE_PCH_WIDGETS ${KORVANE_PCH_CORE}
    <QApplication> <QComboBox> <QDialog> <QGroupBox> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QPainter> <QPlainTextEdit> <QPointer> <QPushButton> <QWidget>)

# korvane_precompile(TARGET FAMILY): TARGET uses the precompiled header of FAMILY (core or
# widgets), built once in a library of one empty unit made on first use.
function(korvane_precompile target family)
    set(owner korvane_pch_${family})
    if(NOT TARGET ${owner})
        # Written only when missing or different, so configuring again leaves its time alone
        # and the precompiled header is not built again.
        set(anchor ${PROJECT_BINARY_DIR}/pch/${family}.cpp)
        file(CONFIGURE OUTPUT ${anchor} CONTENT "")
        add_library(${owner} STATIC ${anchor})
        set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
        if(family STREQUAL "widgets")
            target_link_libraries(${owner} PRIVATE Qt6::Widgets)
            target_precompile_headers(${owner} PRIVATE ${KORVANE_PCH_WIDGETS})
        else()
            target_link_libraries(${owner} PRIVATE Qt6::Core)
            target_precompile_headers(${owner} PRIVATE ${KORVANE_PCH_CORE})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
