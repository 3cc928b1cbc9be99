' ----------------------------------------------
' Script Created by Navilux Veltrum Version 12.0
' Expect 2 args, first the project name,        
'                second the design name,        
' ----------------------------------------------
Dim oTorvexApp
Dim oDesktop
Dim oProject
Dim oDesign
Dim oEditor
Dim oModule
Set oTorvexApp = CreateObject("TorvexVelCir.VelCirScript")
Set oArgs = TorvexScript.arguments
Set oDesktop = oTorvexApp.GetAppDesktop()
Set oProject = oDesktop.NewProject
oProject.InsertDesign "Veltrum Circuit", oArgs(1), "", ""
Set oDesign = oProject.GetActiveDesign()
Set oEditor = oDesign.SetActiveEditor("SchematicEditor")
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "DIODE", "Id:=", _
  "3"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.01524, "Y:=", 0, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE;3"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE;3"), Array("NAME:ChangedProps", _
  Array("NAME:MOD", "OverridingDef:=", true, "Value:=", "DRECT"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Res", "Id:=", _
  "4"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.06096, "Y:=", 0.01016, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "4", "Points:=", Array(_
  "(0.06096, 0.01524)", "(0.06096, 0.02032)")), Array("NAME:Attributes", _
  "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "4", "Points:=", Array(_
  "(0.06096, 0.00508)", "(0.06096, 0)")), Array("NAME:Attributes", "Page:=", _
  1) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;4"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;4"), Array("NAME:ChangedProps", _
  Array("NAME:R", "OverridingDef:=", true, "Value:=", "1000ohm"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Cap", "Id:=", _
  "5"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.04064, "Y:=", 0.01016, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "5", "Points:=", Array(_
  "(0.04064, 0.01524)", "(0.04064, 0.02032)")), Array("NAME:Attributes", _
  "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "5", "Points:=", Array(_
  "(0.04064, 0.00508)", "(0.04064, 0)")), Array("NAME:Attributes", "Page:=", _
  1) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Cap;5"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Cap;5"), Array("NAME:ChangedProps", _
  Array("NAME:C", "OverridingDef:=", true, "Value:=", "0.0001F"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "VSin", "Id:=", _
  "6"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", 0.01016, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "6", "Points:=", Array(_
  "(0, 0.01524)", "(0, 0.02032)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "6", "Points:=", Array(_
  "(0, 0.00508)", "(0, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:V0", "OverridingDef:=", true, "Value:=", "0V"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:Va", "OverridingDef:=", true, "Value:=", "10V"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:VFreq", "OverridingDef:=", true, "Value:=", "50"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:Td", "OverridingDef:=", true, "Value:=", "0"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VSin;6"), Array("NAME:ChangedProps", _
  Array("NAME:Phase", "OverridingDef:=", true, "Value:=", "0"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "VoltmeterG", _
  "Id:=", "7"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.07112, "Y:=", _
  0.00508, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VoltmeterG;7"), Array(_
  "NAME:ChangedProps", Array("NAME:Name", "OverridingDef:=", true, "Value:=", _
  "OUT"))))
oEditor.CreateGround Array("NAME:GroundProps", "Id:=", "1"), Array(_
  "NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", 0.02794, "Angle:=", 0, _
  "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0)", "(0.01016, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.02032, 0)", "(0.04064, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.04064, 0)", "(0.06096, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.06096, 0)", "(0.07112, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0.02032)", "(0, 0.03048)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0.02032)", "(0.04064, 0.02032)")), Array("NAME:Attributes", "Page:=", _
  1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.04064, 0.02032)", "(0.06096, 0.02032)")), Array("NAME:Attributes", _
  "Page:=", 1) 
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "DIODE_Model", _
  "Id:=", "8"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.08382, "Y:=", _
  0.0254, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;8"), Array(_
  "NAME:ChangedProps", Array("NAME:DeviceName", "OverridingDef:=", true, _
  "Value:=", "DRECT"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;8"), Array(_
  "NAME:ChangedProps", Array("NAME:IS", "OverridingDef:=", true, "Value:=", _
  "1e-09A"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;8"), Array(_
  "NAME:ChangedProps", Array("NAME:N", "OverridingDef:=", true, "Value:=", _
  "1.8"))))
oEditor.ZoomToFit
oProject.SaveAs oArgs(0), TRUE
