# Sources compiled on their own in a unity build: each defines a file-local name
# (a constant, a helper, an overload) that another source of its target defines too,
# so in one batch they would clash or, worse, a call would pick the other's overload;
# or it opens a namespace (using namespace) for the sources after it in a batch.
set(QEL_UNITY_ALONE
  coldmere/ProcedureExports.cpp
  core/compiler/Directives.cpp
  core/compiler/DuplicateBlocks.cpp
  core/compiler/IfBlocks.cpp
  core/compiler/PostfixCompiler.cpp
  core/compiler/RoutineCalls.cpp
  core/compiler/RoutineHeaders.cpp
  core/compiler/StatementCompiler.cpp
  core/compiler/Subscripts.cpp
  core/lookup/LookupFileList.cpp
  core/model/ModelStore.cpp
  core/model/VarInfoFile.cpp
  core/settings/Settings.cpp
  core/units/NamedConstants.cpp
  diagram/model/HotAreaPictureFiles.cpp
  diagram/render/DiagramPainter.cpp
  diagram/ui/DiagTextDlg.cpp
  diagram/ui/DiagramButtonDialogs.cpp
  diagram/ui/DiagramButtonsUi.cpp
  diagram/ui/DiagramEditHost.cpp
  diagram/view/DiagramOutput.cpp
  diagram/view/DiagramRunMode.cpp
  platform/PictureClipboard.cpp
  platform/qt/QtDrawingSurface.cpp
  plots/contour/ContourLines.cpp
  plots/contour/ContourSetupModel.cpp
  plots/dialogs/ModifyAxis.cpp
  plots/model/AutomaticAxisScale.cpp
  plots/model/DrawObjectGeometry.cpp
  plots/model/LabelLayout.cpp
  plots/model/PlotAreaMapping.cpp
  plots/property/PropPlotDialogModel.cpp
  plots/ui/ContourSetupDlg.cpp
  plots/ui/PlotSetupDlg.cpp
  plots/ui/PropPlotDlg.cpp
  plots/view/PlotInteraction.cpp
  properties/basic/moistair/AirH2OFluid.cpp
  properties/basic/steam/SteamStateSolver.cpp
  properties/basic/water/WaterFluid.cpp
  properties/basic/water/WaterPlotData.cpp
  properties/basic/water/WaterPlotEngine.cpp
  properties/basic/water/WaterStateSolver.cpp
  properties/fluids/highaccuracy/AncillaryRefit.cpp
  properties/fluids/highaccuracy/CorrelatedFluid.cpp
  properties/fluids/highaccuracy/FlashState.cpp
  properties/fluids/highaccuracy/HighAccuracyFluid.cpp
  properties/fluids/highaccuracy/HighAccuracyPlotData.cpp
  properties/fluids/highaccuracy/OwnTransport.cpp
  properties/fluids/highaccuracy/SteamIAPWSFluid.cpp
  properties/fluids/highaccuracy/TabulatedFluids.cpp
  properties/fluids/kernel/highaccuracy/AncillaryCatalogue.cpp
  properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.cpp
  properties/fluids/kernel/martinhou/MartinHouEquation.cpp
  properties/fluids/martinhou/MartinHouPlotData.cpp
  properties/fluids/martinhou/MartinHouRange.cpp
  shell/automation/AutomationServer.cpp
  shell/distributable/ui/DistributableMenus.cpp
  shell/distributable/ui/StandAloneDlg.cpp
  shell/macros/MacroCommands.cpp
  shell/ui/PreferencesDlg.cpp
  shell/ui/StopCritDlg.cpp
  shell/ui/ToolBarIcons.cpp
  solver/SolveModel.cpp
  solver/builtins/TextFunctions.cpp
  solver/eval/ExternalCalls.cpp
  solver/eval/RoutineRuntime.cpp
  solver/integrals/IntegrationLoops.cpp
  solver/tables/TableFunctions.cpp
  solver/ui/MinMaxDialog.cpp
  solver/ui/UncertaintyDialogs.cpp
  tables/ColumnFormatSession.cpp
  tables/ParametricTableFile.cpp
  tables/TableCellDisplay.cpp
  tables/TableClipboard.cpp
  tables/TableForm.cpp
  tables/ui/AlterValuesDialog.cpp
  tables/ui/FormatTableDialog.cpp
  tables/ui/LinearRegressionDialog.cpp
  tables/ui/TableChangeDialog.cpp
  tables/ui/TableGridWidget.cpp
  windows/DefaultVariableInfo.cpp
  windows/SolutionContent.cpp
  windows/ui/ConstantDlg.cpp
)

# Marks the listed sources of the targets named to be compiled alone.
function(qel_unity_alone)
  set(paths)
  foreach(source IN LISTS QEL_UNITY_ALONE)
    list(APPEND paths ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  foreach(target IN LISTS ARGN)
    set_source_files_properties(${paths} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
