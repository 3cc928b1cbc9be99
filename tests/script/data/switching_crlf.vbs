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
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Ind", "Id:=", _
  "3"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.04064, "Y:=", 0.00508, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ind;3"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ind;3"), Array("NAME:ChangedProps", _
  Array("NAME:L", "OverridingDef:=", true, "Value:=", "0.001H"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Ind", "Id:=", _
  "4"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.0508, "Y:=", 0.00508, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ind;4"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "2"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ind;4"), Array("NAME:ChangedProps", _
  Array("NAME:L", "OverridingDef:=", true, "Value:=", "0.002H"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ind;4"), Array("NAME:ChangedProps", _
  Array("NAME:IC", "OverridingDef:=", true, "Value:=", "0.5A"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "DIODE", "Id:=", _
  "5"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.01524, "Y:=", 0, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE;5"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE;5"), Array("NAME:ChangedProps", _
  Array("NAME:MOD", "OverridingDef:=", true, "Value:=", "DM"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "SW_V", "Id:=", _
  "6"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.03048, "Y:=", 0.00508, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_V;6"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_V;6"), Array("NAME:ChangedProps", _
  Array("NAME:MOD", "OverridingDef:=", true, "Value:=", "SWM"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_V;6"), Array("NAME:ChangedProps", _
  Array("NAME:IC", "OverridingDef:=", true, "Value:=", "ON"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_V;6"), Array("NAME:ChangedProps", _
  Array("NAME:ID_V", "OverridingDef:=", true, "Value:=", "V1"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Cap", "Id:=", _
  "7"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.06096, "Y:=", 0.00508, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Cap;7"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Cap;7"), Array("NAME:ChangedProps", _
  Array("NAME:C", "OverridingDef:=", true, "Value:=", "1e-06F"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Cap;7"), Array("NAME:ChangedProps", _
  Array("NAME:IC", "OverridingDef:=", true, "Value:=", "1V"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "VPulse", _
  "Id:=", "8"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", _
  0.00508, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:V1", "OverridingDef:=", true, "Value:=", "0V"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:V2", "OverridingDef:=", true, "Value:=", "5V"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Td", "OverridingDef:=", true, "Value:=", "0"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Tr", "OverridingDef:=", true, "Value:=", "1e-06"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Tf", "OverridingDef:=", true, "Value:=", "1e-06"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Pw", "OverridingDef:=", true, "Value:=", "0.001"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VPulse;8"), Array("NAME:ChangedProps", _
  Array("NAME:Period", "OverridingDef:=", true, "Value:=", "0.002"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Ammeter", _
  "Id:=", "9"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.02032, "Y:=", _
  0.01524, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Ammeter;9"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "P1"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "VoltmeterG", _
  "Id:=", "10"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.03556, "Y:=", _
  0, "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VoltmeterG;10"), Array(_
  "NAME:ChangedProps", Array("NAME:Name", "OverridingDef:=", true, "Value:=", _
  "OUT"))))
oEditor.CreateGround Array("NAME:GroundProps", "Id:=", "1"), Array(_
  "NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", 0.00762, "Angle:=", 0, _
  "Flip:=", false) 
oEditor.CreateGround Array("NAME:GroundProps", "Id:=", "1"), Array(_
  "NAME:Attributes", "Page:=", 1, "X:=", 0.06096, "Y:=", 0.0127, "Angle:=", 0, _
  "Flip:=", true) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0)", "(0.01016, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.02032, 0)", "(0.02032, 0.01016)")), Array("NAME:Attributes", "Page:=", _
  1) 
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "DIODE_Model", _
  "Id:=", "11"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.07366, "Y:=", _
  0.01524, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;11"), Array(_
  "NAME:ChangedProps", Array("NAME:DeviceName", "OverridingDef:=", true, _
  "Value:=", "DM"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;11"), Array(_
  "NAME:ChangedProps", Array("NAME:IS", "OverridingDef:=", true, "Value:=", _
  "1e-12A"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@DIODE_Model;11"), Array(_
  "NAME:ChangedProps", Array("NAME:RS", "OverridingDef:=", true, "Value:=", _
  "0.1ohm"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "SW_VModel", _
  "Id:=", "12"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.07366, "Y:=", _
  0, "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_VModel;12"), Array(_
  "NAME:ChangedProps", Array("NAME:DeviceName", "OverridingDef:=", true, _
  "Value:=", "SWM"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_VModel;12"), Array(_
  "NAME:ChangedProps", Array("NAME:Ron", "OverridingDef:=", true, "Value:=", _
  "0.01ohm"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_VModel;12"), Array(_
  "NAME:ChangedProps", Array("NAME:Von", "OverridingDef:=", true, "Value:=", _
  "1.25V"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@SW_VModel;12"), Array(_
  "NAME:ChangedProps", Array("NAME:Voff", "OverridingDef:=", true, "Value:=", _
  "0.75V"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "IndM", "Id:=", _
  "13"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.0889, "Y:=", 0.01524, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@IndM;13"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@IndM;13"), Array("NAME:ChangedProps", _
  Array("NAME:ID_L1", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@IndM;13"), Array("NAME:ChangedProps", _
  Array("NAME:ID_L2", "OverridingDef:=", true, "Value:=", "2"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@IndM;13"), Array("NAME:ChangedProps", _
  Array("NAME:K", "OverridingDef:=", true, "Value:=", "0.9"))))
oEditor.ZoomToFit
oProject.SaveAs oArgs(0), TRUE
